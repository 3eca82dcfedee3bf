// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "render/Scene.h"
#include "tools/RenderOptions.h"

// A name a scene is saved under: one ending in .toml, in any case, so that
// no picture or mesh is overwritten by a scene.
bool IsSceneFileName(const std::string& path);

// Puts the view and the surfaces of the scene file that --scene names, if
// any, into the options; the fields given as options, and --colour, keep
// the values given. Throws TSceneError for a file that cannot be read (its
// message names the file, the line and the key) and for a scene of several
// surfaces beside a surface's option, --colour or --mesh, which change or
// take one surface.
void TakeSceneFile(TRenderOptions& options);

// The scene a run of the options paints, its view and first surface from
// `texts` (the options' texts, or a turntable frame's).
TScene OptionsScene(const TRenderOptions& options, const TPanelTexts& texts);
