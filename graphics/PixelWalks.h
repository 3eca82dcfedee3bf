// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which pixels the raster primitives cover. The image's own painting walks
// lines by these rules, and so does anything that must cover exactly the
// pixels a painting covers (the depth raster), so there is one set of rules.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "graphics/Point3D.h"

// Whether a pixel lies on an image of `width` x `height` pixels. A line or a
// triangle with a corner off the image is dropped whole, never clipped.
inline bool PixelInside(TPixelPoint p, std::int32_t width, std::int32_t height) noexcept {
  return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
}

inline bool LineInside(TPixelPoint p, TPixelPoint q, std::int32_t width, std::int32_t height) noexcept {
  return PixelInside(p, width, height) && PixelInside(q, width, height);
}

inline bool TriangleInside(TPixelPoint a, TPixelPoint b, TPixelPoint c, std::int32_t width,
                           std::int32_t height) noexcept {
  return PixelInside({std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})}, width, height) &&
         PixelInside({std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})}, width, height);
}

// The pixels of the line from p to q, each visited once as visit(place). A
// place says where a pixel is in the caller's own terms: `column` and `row`
// are the steps to the next pixel right and down, and the pixel (x, y) is
// at column * x + row * y. The image walks byte offsets; a caller that
// needs the column and the row walks a TPixelStep.
//
// Walking always from the left end is what makes the pixel set the same
// whichever end the caller names first. One integer midpoint walk covers
// every direction: the driving coordinate is the one that changes more, and
// the other one moves only when the error is strictly positive, so an exact
// half stays on the left end's side. Vertical, horizontal and diagonal lines
// come out of the same rule (the error never turns positive for them, or
// never stops being so). Each step costs an addition of places and the loop
// carries no branch but its own.
template <typename TPlace, typename TVisit>
[[gnu::always_inline]] inline void WalkLine(TPixelPoint p, TPixelPoint q, TPlace column, TPlace row,
                                            TVisit&& visit) {
  if (q.x < p.x) std::swap(p, q);
  const std::int32_t dx = q.x - p.x;
  const std::int32_t dy = q.y - p.y;
  const std::int32_t rise = std::abs(dy);
  const TPlace rowStep = dy < 0 ? -row : row;
  const bool steep = rise > dx;
  const std::int32_t major = steep ? rise : dx;
  const std::int32_t minor = steep ? dx : rise;
  const TPlace majorStep = steep ? rowStep : column;
  const TPlace minorStep = steep ? column : rowStep;
  TPlace place = column * p.x + row * p.y;
  visit(place);
  std::int32_t error = 2 * minor - major;
  for (std::int32_t k = major; k > 0; --k) {
    const bool moveMinor = error > 0;
    place += majorStep + (moveMinor ? minorStep : TPlace{});
    error += moveMinor ? 2 * (minor - major) : 2 * minor;
    visit(place);
  }
}

// A place that is the pixel's column and row themselves.
struct TPixelStep {
  std::int32_t x = 0;
  std::int32_t y = 0;

  TPixelStep operator-() const noexcept { return {-x, -y}; }
  TPixelStep operator+(TPixelStep other) const noexcept { return {x + other.x, y + other.y}; }
  TPixelStep& operator+=(TPixelStep other) noexcept { return *this = *this + other; }
  TPixelStep operator*(std::int32_t factor) const noexcept { return {x * factor, y * factor}; }
};

// The first and the last column a row of a triangle covers.
struct TRowSpan {
  std::int32_t Left;
  std::int32_t Right;
};

// The rows of the triangle (a, b, c) as the image fills it: its outline is
// the three lines a-b, b-c and a-c as WalkLine walks them, and each row from
// yMin to yMax is covered from its leftmost to its rightmost outline pixel
// (the line from the top corner to the bottom one meets every row, so no
// row is empty). span(y, left, right) is called for the rows top to bottom;
// `spans` is room the caller keeps from triangle to triangle.
template <typename TSpan>
void WalkTriangleRows(TPixelPoint a, TPixelPoint b, TPixelPoint c, std::vector<TRowSpan>& spans, TSpan&& span) {
  const std::int32_t yMin = std::min({a.y, b.y, c.y});
  const std::int32_t yMax = std::max({a.y, b.y, c.y});
  spans.assign(static_cast<std::size_t>(yMax - yMin) + 1, TRowSpan{INT32_MAX, INT32_MIN});
  const auto widen = [&](TPixelStep pixel) {
    TRowSpan& rowSpan = spans[static_cast<std::size_t>(pixel.y - yMin)];
    rowSpan.Left = std::min(rowSpan.Left, pixel.x);
    rowSpan.Right = std::max(rowSpan.Right, pixel.x);
  };
  WalkLine(a, b, TPixelStep{1, 0}, TPixelStep{0, 1}, widen);
  WalkLine(b, c, TPixelStep{1, 0}, TPixelStep{0, 1}, widen);
  WalkLine(a, c, TPixelStep{1, 0}, TPixelStep{0, 1}, widen);
  for (std::int32_t y = yMin; y <= yMax; ++y) {
    const TRowSpan rowSpan = spans[static_cast<std::size_t>(y - yMin)];
    span(y, rowSpan.Left, rowSpan.Right);
  }
}
