// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "graphics/PaintRecord.h"

// How the vector files turn recorded primitives into paths. Consecutive
// primitives of one kind and colour become one path of many subpaths,
// painted once: as every paint is opaque, painting their union is painting
// them one after the other. The union holds only if the subpaths of a fill
// all turn the same way (the nonzero rule would leave holes where two that
// turn opposite ways overlap), so every triangle is given clockwise on the
// page (whose y axis points down). A path holds at most MaxRunLength
// subpaths, so that no reader meets an unbounded attribute.

inline constexpr std::size_t MaxRunLength = 1000;

// The end of the run that starts at `first`.
inline std::size_t RunEnd(const std::vector<TPaintedPrimitive>& primitives, std::size_t first) {
  const TPaintedPrimitive& start = primitives[first];
  const auto joins = [&start](const TPaintedPrimitive& next) {
    return next.Kind == start.Kind && next.Colour.Red == start.Colour.Red &&
           next.Colour.Green == start.Colour.Green && next.Colour.Blue == start.Colour.Blue;
  };
  std::size_t end = first + 1;
  while (end < primitives.size() && end - first < MaxRunLength && joins(primitives[end])) ++end;
  return end;
}

// A point on the page, a pixel a unit, where the pixel (i, j) is the square
// from (i, j) to (i + 1, j + 1): a recorded position p lies at p + 0.5,
// rounded to a hundredth of a pixel. The files are read as numbers in
// text, and shorter numbers make smaller files, faster.
struct TPagePoint {
  double x = 0.0;
  double y = 0.0;
};

// The corners of a primitive on the page, a triangle's turned clockwise;
// a line has two.
struct TPageCorners {
  TPagePoint Points[3];
  int Count = 0;
};

inline double Hundredths(float position) {
  return std::round((static_cast<double>(position) + 0.5) * 100.0) / 100.0;
}

inline TPageCorners PageCorners(const TPaintedPrimitive& primitive) {
  TPageCorners corners;
  corners.Count = primitive.Kind == TPaintedPrimitive::TKind::Triangle ? 3 : 2;
  for (int i = 0; i < corners.Count; ++i)
    corners.Points[i] = {Hundredths(primitive.Points[i].x), Hundredths(primitive.Points[i].y)};
  if (corners.Count == 3) {
    const TPagePoint* p = corners.Points;
    if ((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x) < 0.0)
      std::swap(corners.Points[1], corners.Points[2]);
  }
  return corners;
}
