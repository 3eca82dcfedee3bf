// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Colour.h"
#include "graphics/Point3D.h"

// One primitive as the view painted it: a filled triangle or a line, with
// its colour, at the positions its pixels were rounded from (a primitive
// painted from pixels directly sits on its pixels).
struct TPaintedPrimitive {
  enum class TKind : std::uint8_t { Triangle, Line };
  TKind Kind = TKind::Line;
  TColour Colour;
  TScreenPoint Points[3];  // a line uses the first two
};

// The primitives the view painted since it was last cleared, in painting
// order, for writing the picture in other forms (vector files). The view
// records into it only while it is set (TDraw3D::Record), and only what
// its raster primitives paint: what they drop beyond the image's edge is
// not recorded, and neither are the outlines a triangle fill draws for
// itself.
struct TPaintRecord {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TColour Background;
  std::vector<TPaintedPrimitive> Primitives;
  // Whether every primitive is known to stay visible, as the pieces of a
  // line drawing with the hidden lines removed are: a vector file then
  // keeps them all rather than working out which stay visible. A cleared
  // record knows nothing of the kind.
  bool AllVisible = false;

  void Clear(std::int32_t width, std::int32_t height, TColour background) {
    Width = width;
    Height = height;
    Background = background;
    Primitives.clear();
    AllVisible = false;
  }
  void Triangle(TScreenPoint a, TScreenPoint b, TScreenPoint c, TColour colour) {
    Primitives.push_back({TPaintedPrimitive::TKind::Triangle, colour, {a, b, c}});
  }
  void Line(TScreenPoint p, TScreenPoint q, TColour colour) {
    Primitives.push_back({TPaintedPrimitive::TKind::Line, colour, {p, q, q}});
  }
};
