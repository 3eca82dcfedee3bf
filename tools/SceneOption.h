// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A name a scene is saved under: one ending in .toml, in any case, so that
// no picture or mesh is overwritten by a scene.
bool IsSceneFileName(const std::string& path);
