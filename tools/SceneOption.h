// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "render/Scene.h"
#include "tools/RenderOptions.h"

// A name a scene is saved under: one ending in .toml, in any case, so that
// no picture or mesh is overwritten by a scene.
bool IsSceneFileName(const std::string& path);

// Puts the view and the surface of the scene file that --scene names into
// the options; the fields given as options, and --colour, keep the values
// given. Returns why the file cannot be painted (its message, naming the
// file, the line and the key, or a scene the renderer cannot paint yet),
// empty when it can or there is none.
std::string TakeSceneFile(TRenderOptions& options);

// The scene a run of the options paints.
TScene OptionsScene(const TRenderOptions& options);
