// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/FormulaVariables.h"
#include "expr/Messages.h"
#include "graphics/Draw3D.h"
#include "render/RunParameters.h"

// The formula letters at the view's grid point R, S.
TFormulaVariables FormulaVariables(const TDraw3D& view);

// The surface point at the view's current R and S: x, y and z from the three
// compiled formulas, in that order. Returns the first message, if any.
TMessage EvaluatePoint(const TDraw3D& view, const TRunParameters& parameters, TPoint3D& point);

// The colours of the two sides of a cell's facets, before any light.
struct TFacetColours {
  TColour Front = FrontColour;
  TColour Back = BackColour;
};

// Paints one cell: the triangles (Corner0, Corner1, Corner2) and (Corner2,
// Corner3, Corner0), each in the front colour when it faces the eye and the
// back colour otherwise, the four edges in black, and the diagonal
// Corner0-Corner2 where the two halves face differently (the outline of the
// surface crosses there).
void PaintCell(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
               TPoint3D corner3, TFacetColours colours = {});
