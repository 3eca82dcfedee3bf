// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Colour.h"
#include "graphics/Image.h"
#include "graphics/PixelWalks.h"
#include "graphics/Point3D.h"

// A corner of a group of primitives: the pixel the painter rounds it to, the
// position it was rounded from, and its nearness, the scale t by which the
// central projection draws it towards the eye (image = eye + t (point -
// eye)). Along the ray from the eye through a pixel, t falls as the
// distance grows (the distance is the ray's length to the picture plane
// divided by t), so comparing t at a pixel compares distances; and over a
// plane in space t is an affine function of the column and the row, which
// makes it exact to interpolate between a triangle's corners on the image.
struct TDepthCorner {
  TPixelPoint Pixel;
  TScreenPoint Position;
  double Nearness = 0.0;
};

// One primitive of a group, by the numbers of its corners: a triangle (A,
// B, C) filled in its colour, or a line from A to B.
struct TDepthPrimitive {
  bool Triangle = false;
  int A = 0;
  int B = 0;
  int C = 0;
  TColour Colour;
};

// A group of primitives painted as one, in order, each over the ones before
// (a cell of the surface: its two triangles and its edges). `Rank` decides
// between groups whose surfaces meet at a pixel: the smaller one shows.
struct TDepthGroup {
  const TDepthCorner* Corners = nullptr;
  const TDepthPrimitive* Primitives = nullptr;
  int Count = 0;
  double Rank = 0.0;
};

// How a pixel chooses among the groups that cover it.
enum class TDepthChoice {
  // The nearest surface point the pixel sees; where other groups come
  // within the depth of two pixel steps of it (surfaces that meet: the
  // cells along a shared edge, the pixels the rounded corners add), the one
  // of the smallest rank among them.
  Nearest,
  // The smallest rank alone: what a painter leaves that paints the groups
  // from the greatest rank to the smallest.
  Painter,
};

// A picture made by depth over the pixel sets of the raster primitives. Each
// group covers exactly the pixels its primitives would paint, each pixel
// in the colour of the last primitive of the group that covers it, and a
// pixel covered by several groups shows the one its choice picks. The picture
// is the same whatever order the groups come in: the nearest point is a
// maximum, and its ties go by rank, then by the smaller colour value.
//
// Made in two passes over the same groups: Measure finds the nearest point
// each pixel sees, then Paint writes each pixel of the image its group
// wins. Painter needs no Measure.
class TDepthRaster {
public:
  explicit TDepthRaster(TDepthChoice choice) : Choice(choice) {}

  // A new picture of `width` x `height` pixels: no pixel covered yet.
  void Start(std::int32_t width, std::int32_t height);
  void Measure(const TDepthGroup& group);
  // `image` is of the size Start was given; only the pixels the group wins
  // are written.
  void Paint(const TDepthGroup& group, TImage& image);

  // The pixels Paint weighed, and those it wrote into the image.
  long long Tested() const { return PixelsTested; }
  long long Written() const { return PixelsWritten; }

private:
  template <typename TVisit>
  void Cover(const TDepthGroup& group, TVisit&& visit);

  TDepthChoice Choice;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // Per pixel, row by row: the nearest point seen; the rank and the colour
  // value of the group that shows; and the number of the last group that
  // covered it, so that a group covers a pixel once, by its last primitive.
  std::vector<double> Nearest;
  std::vector<double> Rank;
  std::vector<std::uint32_t> Colour;
  std::vector<std::uint32_t> Covered;
  std::uint32_t GroupNumber = 0;
  std::vector<TRowSpan> Spans;
  long long PixelsTested = 0;
  long long PixelsWritten = 0;
};
