// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "graphics/HiddenLines.h"

// Adds the level lines of a function known at the scene's points to the
// scene, as edges to draw: for every triangle whose corners have values,
// and every level, the piece LevelPiece finds there, its two ends added as
// points of their own. `values` holds a value for each point of the scene,
// not a number where the function has none (a triangle with such a corner
// gets no piece). The scene's triangles hide the pieces as they hide its
// edges; a piece lies on its triangle, whose plane hides nothing of it
// (DepthTolerance). Returns the number of the first edge added.
int AddLevelPieces(TLineScene& scene, const std::vector<double>& values, const std::vector<double>& levels);
