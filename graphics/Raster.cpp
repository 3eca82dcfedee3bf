// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "graphics/Draw3D.h"
#include "graphics/PixelWalks.h"

// The raster primitives write bytes straight into the image rows with integer
// arithmetic only; they are the innermost loops of every painting run.

namespace {

void PutPixel(std::uint8_t* row, std::int32_t x, TColour colour) noexcept {
  std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 3;
  pixel[0] = colour.Blue;
  pixel[1] = colour.Green;
  pixel[2] = colour.Red;
}

bool IsMarker(const std::uint8_t* row, std::int32_t x) noexcept {
  const std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * 3;
  return pixel[0] == MarkerColour.Blue && pixel[1] == MarkerColour.Green &&
         pixel[2] == MarkerColour.Red;
}

// A position exactly on its pixel, for primitives painted from pixels.
TScreenPoint PixelPosition(TPixelPoint p) noexcept {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace

void TDraw3D::SetImageSize(std::int32_t width, std::int32_t height) {
  Image.Resize(width, height);
}

void TDraw3D::ClearImage(TColour colour) {
  const std::int32_t width = Image.Width();
  const std::int32_t height = Image.Height();
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = Image.ScanLine(y);
    for (std::int32_t x = 0; x < width; ++x) PutPixel(row, x, colour);
  }
  if (Record != nullptr) [[unlikely]]
    Record->Clear(width, height, colour);
}

void TDraw3D::DrawLine(TPixelPoint p, TPixelPoint q, TColour colour) {
  if (!LineFits(p, q)) return;
  if (Record != nullptr) [[unlikely]]
    Record->Line(PixelPosition(p), PixelPosition(q), colour);
  PaintLine(p, q, colour);
}

void TDraw3D::DrawLine(TPixelPoint p, TPixelPoint q, TColour colour, TScreenPoint exactP, TScreenPoint exactQ) {
  if (!LineFits(p, q)) return;
  if (Record != nullptr) Record->Line(exactP, exactQ, colour);
  PaintLine(p, q, colour);
}

// A line with an end outside the image is dropped whole, never clipped.
bool TDraw3D::LineFits(TPixelPoint p, TPixelPoint q) const noexcept {
  return LineInside(p, q, Image.Width(), Image.Height());
}

void TDraw3D::PaintLine(TPixelPoint p, TPixelPoint q, TColour colour) {
  // The places are byte offsets from the first row, so moving to the next
  // row costs an addition.
  std::uint8_t* const origin = Image.ScanLine(0);
  WalkLine(p, q, std::ptrdiff_t{3}, static_cast<std::ptrdiff_t>(Image.BytesPerLine()),
           [origin, colour](std::ptrdiff_t offset) { PutPixel(origin + offset, 0, colour); });
}

void TDraw3D::FillTriangle(TPixelPoint a, TPixelPoint b, TPixelPoint c, TColour colour) {
  if (!TriangleFits(a, b, c)) return;
  if (Record != nullptr) [[unlikely]]
    Record->Triangle(PixelPosition(a), PixelPosition(b), PixelPosition(c), colour);
  PaintTriangle(a, b, c, colour);
}

void TDraw3D::FillTriangle(TPixelPoint a, TPixelPoint b, TPixelPoint c, TColour colour, TScreenPoint exactA,
                           TScreenPoint exactB, TScreenPoint exactC) {
  if (!TriangleFits(a, b, c)) return;
  if (Record != nullptr) Record->Triangle(exactA, exactB, exactC, colour);
  PaintTriangle(a, b, c, colour);
}

// A triangle that reaches beyond the image is dropped whole.
bool TDraw3D::TriangleFits(TPixelPoint a, TPixelPoint b, TPixelPoint c) const noexcept {
  return TriangleInside(a, b, c, Image.Width(), Image.Height());
}

void TDraw3D::PaintTriangle(TPixelPoint a, TPixelPoint b, TPixelPoint c, TColour colour) {
  const std::int32_t xMin = std::min({a.x, b.x, c.x});
  const std::int32_t xMax = std::max({a.x, b.x, c.x});
  const std::int32_t yMin = std::min({a.y, b.y, c.y});
  const std::int32_t yMax = std::max({a.y, b.y, c.y});

  // The outline is drawn in a colour nothing else uses, so that the row scan
  // can find each row's span by looking at the pixels themselves.
  PaintLine(a, b, MarkerColour);
  PaintLine(b, c, MarkerColour);
  PaintLine(a, c, MarkerColour);

  for (std::int32_t y = yMin; y <= yMax; ++y) {
    std::uint8_t* row = Image.ScanLine(y);
    std::int32_t left = xMin;
    while (left <= xMax && !IsMarker(row, left)) ++left;
    if (left > xMax) continue;
    std::int32_t right = xMax;
    while (right > left && !IsMarker(row, right)) --right;
    for (std::int32_t x = left; x <= right; ++x) PutPixel(row, x, colour);
  }
}
