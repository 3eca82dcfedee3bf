// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "graphics/HiddenLines.h"
#include "render/SurfaceGrid.h"

// The line drawing of a grid's cells: every cell whose four corners are
// valid gives its two triangles (corners 0, 1, 2 and 2, 3, 0, numbered as
// the runs number a cell's corners) and its four edges, an edge two cells
// share listed once, and the diagonal from corner 0 to corner 2 where the
// two triangles face differently seen from `eye` (the outline of the
// surface crosses the cell there). The scene's points are the grid's, in
// its order.
TLineScene GridLineScene(const TSurfaceGrid& grid, TPoint3D eye);

// The line drawing of several grids together, each grid's scene as
// GridLineScene makes it, their points numbered on from the grid before:
// the triangles of every grid hide the edges of all of them.
TLineScene GridsLineScene(const std::vector<TSurfaceGrid>& grids, TPoint3D eye);

// The cells of the grid that the scene draws.
long long DrawnCells(const TSurfaceGrid& grid);

// Draws a piece in `colour` by the raster's line rule, its ends rounded to
// pixels as FastPixel rounds them; the record gets the unrounded ends.
void DrawPiece(TDraw3D& view, const TLinePiece& piece, TColour colour);
