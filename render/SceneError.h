// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// A scene file that cannot be read or written. what() names the file and,
// where one line is to blame, the line: "scene.toml:7: PROBLEM", otherwise
// "scene.toml: PROBLEM".
class TSceneError : public std::runtime_error {
public:
  TSceneError(const std::string& file, int line, const std::string& problem);
  // 0 where no line is to blame.
  int Line() const noexcept { return ErrorLine; }

private:
  int ErrorLine;
};
