// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/VectorFormat.h"

#include <algorithm>
#include <cctype>

namespace {

// The last extension, dot included and lower-cased: "Out.SVG" gives ".svg"; "dir.v2/file" gives
// empty, as its last dot lies before the last slash.
std::string LowerCaseExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot);
  // Each byte passes through unsigned char, since std::tolower takes no negative char values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

TVectorFormat VectorFormatOf(const std::string& path) {
  const std::string extension = LowerCaseExtension(path);
  // Only the last extension counts: "a.svg.gz" is None.
  if (extension == ".svg") return TVectorFormat::Svg;
  if (extension == ".pdf") return TVectorFormat::Pdf;
  return TVectorFormat::None;
}
