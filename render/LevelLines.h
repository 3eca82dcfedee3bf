// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "expr/FormulaVariables.h"
#include "expr/Messages.h"
#include "expr/Postfix.h"
#include "graphics/Colour.h"
#include "graphics/Draw3D.h"
#include "render/SurfaceGrid.h"

// What messages call the level formula, as ColourLabel names the colour
// formula.
inline constexpr const char* LevelsLabel = "levels(r,s)";

// The colour of the level lines: apart from the black edges, the
// background and every colour of the two flat colours and the colour map.
inline constexpr TColour LevelColour{220, 0, 40};

// The most levels a request draws, counted or given.
inline constexpr int MaxLevels = 1000;

// The grid of the cells the filled methods paint over the view's ranges
// and steps: every value of r and of s their walk visits, each a cell's
// first corner, and a step past the last, where the last cells end. The
// points are unevaluated.
TSurfaceGrid PaintedCellGrid(const TDraw3D& view);

// The values of the compiled level formula at the grid's valid points, T
// standing for the value in `variables`, the others not a number; none, with the message in `message`, when the
// formula gives one at a point, which ends the evaluation there. A
// floating-point fault is raised as a single point's evaluation raises it.
std::optional<std::vector<double>> LevelValues(const TPostfix& code, const TFormulaVariables& variables,
                                               const TSurfaceGrid& grid, TMessage& message);

// The levels asked for: `count` spread evenly inside the least and the
// greatest of `values` (EvenLevels; none when they are all one value), or,
// with a count of 0, the `given` ones.
std::vector<double> ChosenLevels(const std::vector<double>& values, int count, const std::vector<double>& given);
