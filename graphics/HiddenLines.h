// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "graphics/Draw3D.h"

// A surface as a line drawing takes it: points in space, the triangles that
// hide what lies behind them, and the edges to draw, both by the numbers of
// their points. An edge that two triangles share is listed once.
struct TLineScene {
  std::vector<TPoint3D> Points;
  std::vector<std::array<int, 3>> Triangles;
  std::vector<std::array<int, 2>> Edges;
};

// A visible piece of an edge in picture coordinates: column and row,
// unrounded, as TScreenPoint takes them. It runs in the direction of its
// edge, from its first point's side.
struct TLinePiece {
  double X0 = 0.0;
  double Y0 = 0.0;
  double X1 = 0.0;
  double Y1 = 0.0;
  int Edge = 0;  // the number of the edge in the scene
};

// A point is hidden by a triangle only where the triangle lies nearer the
// eye by more than this share of the point's distance. An edge that lies in
// a triangle's plane (beside its neighbours, or where a closed surface's
// seam meets itself) then never hides behind it: the rounding of the
// projection and of the interpolation across the triangle stays far below
// this share, while two sheets of a surface a ten-millionth of their
// distance apart are one sheet in any drawing.
inline constexpr double DepthTolerance = 1e-7;

// Pieces, and gaps between them, shorter than this many pixels are
// rounding, not drawing: where an edge touches a triangle at a point, or
// where two neighbouring triangles that hide an edge meet.
inline constexpr double ShortestPiece = 1e-6;

// The visible pieces of the scene's edges in the view's projection, edge
// by edge in the scene's order. An edge is cut where it passes behind a
// triangle; the triangles it belongs to never hide it. An edge with an end
// not in front of the eye (or whose projection is no number) is not drawn,
// and a triangle with such a corner hides nothing. Nor is an edge whose
// image lies wholly beside the view's image drawn, where no piece of it
// could show.
std::vector<TLinePiece> VisiblePieces(const TLineScene& scene, const TDraw3D& view);
