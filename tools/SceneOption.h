// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "render/Scene.h"
#include "tools/RenderOptions.h"

// A name a scene is saved under: one ending in .toml, in any case, so that
// no picture or mesh is overwritten by a scene.
bool IsSceneFileName(const std::string& path);

// Puts the view and the surface of the scene file that --scene names, if
// any, into the options; the fields given as options, and --colour, keep
// the values given. Throws TSceneError for a file that cannot be read (its
// message names the file, the line and the key) and for a scene the
// renderer cannot paint yet.
void TakeSceneFile(TRenderOptions& options);

// The scene a run of the options paints.
TScene OptionsScene(const TRenderOptions& options);
