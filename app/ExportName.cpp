// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportName.h"

#include <algorithm>
#include <filesystem>

const char* ExportExtension(TExportFormat format) {
  switch (format) {
  case TExportFormat::Svg: return "svg";
  case TExportFormat::Pdf: return "pdf";
  case TExportFormat::Obj: return "obj";
  case TExportFormat::Stl: return "stl";
  case TExportFormat::Ply: return "ply";
  }
  return "svg";
}

TExportName ExportNameFor(const std::string& typed, TExportFormat format) {
  std::filesystem::path file(typed);
  // The extension of the file's own name, not of a folder on its way, and
  // none for a name that only starts with a point (".hidden").
  std::string extension = file.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  // ASCII only: the program runs under the user's locale, whose case rules
  // must not decide what a name ends in.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  const std::string wanted = ExportExtension(format);
  if (extension == wanted) return {typed, false};
  // A name typed with a point at its end ("view.") has no extension yet.
  const bool renamed = !extension.empty();
  file.replace_extension(wanted);
  return {file.string(), renamed};
}
