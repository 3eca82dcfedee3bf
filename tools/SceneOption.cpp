// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SceneOption.h"

#include <algorithm>
#include <cctype>

bool IsSceneFileName(const std::string& path) {
  constexpr std::string_view Extension = ".toml";
  if (path.size() < Extension.size()) return false;
  return std::equal(Extension.begin(), Extension.end(), path.end() - static_cast<std::ptrdiff_t>(Extension.size()),
                    [](char wanted, char given) { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
}
