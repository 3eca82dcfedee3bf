// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/DepthRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// How far apart two points at a pixel may lie and still count as the same
// surface point, in the nearness a pixel step changes the surfaces by: the
// pixel sets are made of rounded corners and walks, so a pixel may lie up to
// a step or so beside the exact primitive that covers it, and the cells
// along a shared edge cover its pixels from both sides.
constexpr double SlackSteps = 2.0;
// And never less than the rounding of the nearness itself, for surfaces
// that face the eye squarely and change by nothing from pixel to pixel.
constexpr double SlackShare = 1e-9;

// A triangle whose corners lie within this many square pixels of one line
// is seen edge-on: its plane says nothing about its pixels.
constexpr double EdgeOnArea = 1e-6;

// The nearness a primitive's surface has at each pixel: over a triangle's
// plane, an affine function of the column and the row; along a line, or a
// triangle seen edge-on, the point of the segment nearest to the pixel on
// the image. Kept within the range of the corners, since a rounded pixel set
// reaches a little beyond the exact primitive.
struct TNearness {
  bool Plane = false;
  double A = 0.0;
  double B = 0.0;
  double C = 0.0;
  double X0 = 0.0;
  double Y0 = 0.0;
  double DX = 0.0;
  double DY = 0.0;
  double InverseLengthSquared = 0.0;
  double T0 = 0.0;
  double T1 = 0.0;
  double Low = 0.0;
  double High = 0.0;
  // The most the nearness changes over one step right and one down.
  double Slope = 0.0;

  double At(std::int32_t x, std::int32_t y) const {
    double t = 0.0;
    if (Plane) {
      t = A * x + B * y + C;
    } else {
      const double along = std::clamp(((x - X0) * DX + (y - Y0) * DY) * InverseLengthSquared, 0.0, 1.0);
      t = T0 + along * (T1 - T0);
    }
    // fmin and fmax pass over a NaN to the bound.
    return std::fmax(Low, std::fmin(High, t));
  }
};

double X(const TDepthCorner& corner) { return static_cast<double>(corner.Position.x); }
double Y(const TDepthCorner& corner) { return static_cast<double>(corner.Position.y); }

TNearness SegmentNearness(const TDepthCorner& p, const TDepthCorner& q) {
  TNearness nearness;
  nearness.X0 = X(p);
  nearness.Y0 = Y(p);
  nearness.DX = X(q) - X(p);
  nearness.DY = Y(q) - Y(p);
  nearness.Low = std::fmin(p.Nearness, q.Nearness);
  nearness.High = std::fmax(p.Nearness, q.Nearness);
  const double lengthSquared = nearness.DX * nearness.DX + nearness.DY * nearness.DY;
  if (lengthSquared > 0) {
    nearness.InverseLengthSquared = 1.0 / lengthSquared;
    nearness.T0 = p.Nearness;
    nearness.T1 = q.Nearness;
    nearness.Slope = (nearness.High - nearness.Low) / std::sqrt(lengthSquared);
  } else {
    // Both ends on one spot of the image: the nearer one is what shows.
    nearness.T0 = nearness.T1 = nearness.High;
  }
  return nearness;
}

TNearness TriangleNearness(const TDepthCorner& a, const TDepthCorner& b, const TDepthCorner& c) {
  const double x1 = X(b) - X(a);
  const double y1 = Y(b) - Y(a);
  const double t1 = b.Nearness - a.Nearness;
  const double x2 = X(c) - X(a);
  const double y2 = Y(c) - Y(a);
  const double t2 = c.Nearness - a.Nearness;
  const double area = x1 * y2 - x2 * y1;
  TNearness nearness;
  nearness.Plane = true;
  nearness.A = (t1 * y2 - t2 * y1) / area;
  nearness.B = (x1 * t2 - x2 * t1) / area;
  nearness.C = a.Nearness - nearness.A * X(a) - nearness.B * Y(a);
  nearness.Low = std::fmin(a.Nearness, std::fmin(b.Nearness, c.Nearness));
  nearness.High = std::fmax(a.Nearness, std::fmax(b.Nearness, c.Nearness));
  nearness.Slope = std::fabs(nearness.A) + std::fabs(nearness.B);
  if (std::fabs(area) > EdgeOnArea && std::isfinite(nearness.C) && std::isfinite(nearness.Slope)) return nearness;
  // Edge-on: along its longest side on the image, which its pixels follow.
  const auto lengthSquared = [](const TDepthCorner& p, const TDepthCorner& q) {
    const double dx = X(q) - X(p);
    const double dy = Y(q) - Y(p);
    return dx * dx + dy * dy;
  };
  const double ab = lengthSquared(a, b);
  const double bc = lengthSquared(b, c);
  const double ca = lengthSquared(c, a);
  if (ab >= bc && ab >= ca) return SegmentNearness(a, b);
  return bc >= ca ? SegmentNearness(b, c) : SegmentNearness(c, a);
}

std::uint32_t ColourValue(TColour colour) {
  return (std::uint32_t{colour.Red} << 16) | (std::uint32_t{colour.Green} << 8) | colour.Blue;
}

}  // namespace

void TDepthRaster::Start(std::int32_t width, std::int32_t height) {
  Width = width;
  Height = height;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  Nearest.assign(pixels, -std::numeric_limits<double>::infinity());
  Rank.assign(pixels, std::numeric_limits<double>::infinity());
  Colour.assign(pixels, 0);
  Covered.assign(pixels, 0);
  GroupNumber = 0;
  PixelsTested = 0;
  PixelsWritten = 0;
}

// Calls visit(pixel, x, y, nearness, colour, slack) once for each pixel the
// group covers: by its last primitive that covers it, as a painting in
// order leaves it, so the primitives are walked from the last one back.
template <typename TVisit>
void TDepthRaster::Cover(const TDepthGroup& group, TVisit&& visit) {
  if (++GroupNumber == 0) {
    std::fill(Covered.begin(), Covered.end(), 0);
    GroupNumber = 1;
  }
  constexpr int MostPrimitives = 8;
  TNearness nearness[MostPrimitives];
  double slope = 0.0;
  double farthest = 0.0;
  const int count = std::min(group.Count, MostPrimitives);
  for (int i = 0; i < count; ++i) {
    const TDepthPrimitive& primitive = group.Primitives[i];
    const TDepthCorner* corner = group.Corners;
    nearness[i] = primitive.Triangle ? TriangleNearness(corner[primitive.A], corner[primitive.B], corner[primitive.C])
                                     : SegmentNearness(corner[primitive.A], corner[primitive.B]);
    slope = std::fmax(slope, nearness[i].Slope);
    farthest = std::fmax(farthest, std::fmax(std::fabs(nearness[i].Low), std::fabs(nearness[i].High)));
  }
  // Of the whole group: an edge belongs to the surfaces on both sides of it.
  const double slack = SlackSteps * slope + SlackShare * farthest;

  for (int i = count - 1; i >= 0; --i) {
    const TDepthPrimitive& primitive = group.Primitives[i];
    const TDepthCorner* corner = group.Corners;
    const std::uint32_t colour = ColourValue(primitive.Colour);
    const auto cover = [&](std::int32_t x, std::int32_t y) {
      const std::size_t pixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                                static_cast<std::size_t>(x);
      if (Covered[pixel] == GroupNumber) return;
      Covered[pixel] = GroupNumber;
      visit(pixel, x, y, nearness[i].At(x, y), colour, slack);
    };
    const TPixelPoint a = corner[primitive.A].Pixel;
    const TPixelPoint b = corner[primitive.B].Pixel;
    if (primitive.Triangle) {
      const TPixelPoint c = corner[primitive.C].Pixel;
      if (!TriangleInside(a, b, c, Width, Height)) continue;
      WalkTriangleRows(a, b, c, Spans, [&](std::int32_t y, std::int32_t left, std::int32_t right) {
        for (std::int32_t x = left; x <= right; ++x) cover(x, y);
      });
    } else {
      if (!LineInside(a, b, Width, Height)) continue;
      WalkLine(a, b, TPixelStep{1, 0}, TPixelStep{0, 1}, [&](TPixelStep place) { cover(place.x, place.y); });
    }
  }
}

void TDepthRaster::Measure(const TDepthGroup& group) {
  Cover(group, [this](std::size_t pixel, std::int32_t, std::int32_t, double nearness, std::uint32_t, double) {
    Nearest[pixel] = std::fmax(Nearest[pixel], nearness);
  });
}

void TDepthRaster::Paint(const TDepthGroup& group, TImage& image) {
  const double rank = group.Rank;
  Cover(group, [&](std::size_t pixel, std::int32_t x, std::int32_t y, double nearness, std::uint32_t colour,
                   double slack) {
    ++PixelsTested;
    if (Choice == TDepthChoice::Nearest && nearness + slack < Nearest[pixel]) return;
    if (rank > Rank[pixel] || (rank == Rank[pixel] && colour >= Colour[pixel])) return;
    Rank[pixel] = rank;
    Colour[pixel] = colour;
    std::uint8_t* bytes = image.ScanLine(y) + static_cast<std::ptrdiff_t>(x) * 3;
    bytes[0] = static_cast<std::uint8_t>(colour);
    bytes[1] = static_cast<std::uint8_t>(colour >> 8);
    bytes[2] = static_cast<std::uint8_t>(colour >> 16);
    ++PixelsWritten;
  });
}
