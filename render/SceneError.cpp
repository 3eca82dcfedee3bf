// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SceneError.h"

namespace {

// A line of 0 or less leaves out the line part: ("s.toml", 7, "x") gives "s.toml:7: x", ("s.toml",
// 0, "x") gives "s.toml: x".
std::string Placed(const std::string& file, int line, const std::string& problem) {
  return file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem;
}

}  // namespace

TSceneError::TSceneError(const std::string& file, int line, const std::string& problem)
    : std::runtime_error(Placed(file, line, problem)), ErrorLine(line) {}
