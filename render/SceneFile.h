// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "render/Scene.h"

// Scene files: TOML with a table [view] and a table [[surface]] for each
// surface. A key is the renderer's option of a field without its dashes
// ("alfa", "segm-r"); a surface also takes "colour", its colour formula, and
// "front" and "back", its facets' colours as "#rrggbb". A value is a number
// or a text; a text is kept as typed and read by the panel's rules when a
// run starts. A missing key keeps the panel's default.

// The scene of the TOML text of the file `file` (the name its messages
// give). Throws TSceneError, naming the file, the line and the key, for
// text that is not TOML, a layout other than the above, an unknown key, a
// value that is no number or text, and a colour that is not "#rrggbb".
TScene ReadScene(std::string_view toml, const std::string& file);

// The scene of the file at `path`, as ReadScene reads it; a TSceneError
// also for a file that cannot be read or is beyond any scene's size.
TScene LoadScene(const std::string& path);

// The TOML text of a scene, which ReadScene reads back as the same scene:
// every field, the colour formula where there is one, and both facet
// colours. Throws TSceneError naming `file` for a text that no TOML file
// holds (one that is not UTF-8).
std::string SceneToml(const TScene& scene, const std::string& file);
