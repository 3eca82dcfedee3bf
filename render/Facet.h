// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphics/DepthRaster.h"
#include "graphics/Draw3D.h"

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
//
// A cell whose image is a few pixels takes a shortcut that leaves the same
// pixels and raises the same faults as painting it in full.
void PaintCell(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
               TPoint3D corner3, TFacetColours colours = {});
// The painting above without its shortcut, triangle by triangle and edge by
// edge: the definition the shortcut is checked against.
void PaintCellInFull(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
                     TPoint3D corner3, TFacetColours colours = {});

// The primitives PaintCell paints, in its order and in its colours, by the
// numbers of the corners, for a painting by depth; returns how many (at
// most CellPrimitiveCount).
inline constexpr int CellPrimitiveCount = 7;
int CellPrimitives(const TDraw3D& view, const TPoint3D (&corner)[4], const TFacetColours& colours,
                   TDepthPrimitive (&primitives)[CellPrimitiveCount]);
