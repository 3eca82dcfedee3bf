// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/ColourKey.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/NumberText.h"
#include "graphics/ColourMap.h"
#include "graphics/StrokeFont.h"

namespace {

// The bar runs from column Margin to column width - 1 - Margin, so it keeps this many background
// columns on each side.
constexpr std::int32_t Margin = 20;
constexpr std::int32_t BarTop = 12;
constexpr std::int32_t BarHeight = 20;
constexpr std::int32_t LabelGap = 6;
constexpr std::int32_t LabelUnit = 2;

// The image `rows` rows taller, the old pixels kept and the new rows in the
// background colour.
void GrowImage(TDraw3D& view, std::int32_t rows) {
  // A copy of the old image: its rows are written back after the resize, so the picture above the
  // key keeps every pixel whatever Resize leaves in the buffer.
  const TImage picture = view.Image;
  view.Image.Resize(picture.Width(), picture.Height() + rows);
  // Three bytes per pixel, in blue, green, red order, as the fill below writes them.
  const auto rowBytes = static_cast<std::size_t>(picture.Width()) * 3;
  for (std::int32_t row = 0; row < picture.Height(); ++row)
    std::memcpy(view.Image.ScanLine(row), picture.ScanLine(row), rowBytes);
  for (std::int32_t row = picture.Height(); row < view.Image.Height(); ++row)
    for (std::int32_t column = 0; column < picture.Width(); ++column) {
      std::uint8_t* pixel = view.Image.ScanLine(row) + 3 * static_cast<std::ptrdiff_t>(column);
      pixel[0] = BackgroundColour.Blue;
      pixel[1] = BackgroundColour.Green;
      pixel[2] = BackgroundColour.Red;
    }
  // A set record is kept at the grown height, so the key's primitives drawn into it fall inside
  // its picture.
  if (view.Record != nullptr) view.Record->Height = view.Image.Height();
}

void FillBox(TDraw3D& view, TPixelPoint topLeft, TPixelPoint bottomRight, TColour colour) {
  const TPixelPoint topRight{bottomRight.x, topLeft.y};
  const TPixelPoint bottomLeft{topLeft.x, bottomRight.y};
  view.FillTriangle(topLeft, topRight, bottomRight, colour);
  view.FillTriangle(bottomRight, bottomLeft, topLeft, colour);
}

void OutlineBox(TDraw3D& view, TPixelPoint topLeft, TPixelPoint bottomRight, TColour colour) {
  const TPixelPoint topRight{bottomRight.x, topLeft.y};
  const TPixelPoint bottomLeft{topLeft.x, bottomRight.y};
  view.DrawLine(topLeft, topRight, colour);
  view.DrawLine(topRight, bottomRight, colour);
  view.DrawLine(bottomRight, bottomLeft, colour);
  view.DrawLine(bottomLeft, topLeft, colour);
}

}  // namespace

void AddColourKey(TDraw3D& view, double low, double high) {
  // The old height is the first row of the key.
  const std::int32_t top = view.Image.Height();
  GrowImage(view, ColourKeyHeight);
  const std::int32_t left = Margin;
  const std::int32_t right = view.Image.Width() - 1 - Margin;
  // An image too narrow for a bar between the margins still grows, but gets no bar and no labels.
  if (right <= left) return;

  // Each entry of the map takes an equal share of the bar's columns.
  const std::int32_t barTop = top + BarTop;
  const std::int32_t barBottom = barTop + BarHeight - 1;
  const std::int32_t columns = right - left + 1;
  for (int entry = 0; entry < ColourMapSize; ++entry) {
    // Integer shares: with 600 columns, entry 0 takes columns left to left + 1 and entry 1 takes
    // left + 2 to left + 3. With fewer than 256 columns, some entries get no column and are
    // skipped.
    const std::int32_t first = left + entry * columns / ColourMapSize;
    const std::int32_t last = left + (entry + 1) * columns / ColourMapSize - 1;
    if (last < first) continue;
    FillBox(view, {first, barTop}, {last, barBottom}, ColourMapTable[static_cast<std::size_t>(entry)]);
  }
  // One pixel outside the bar on every side, so the outline covers none of the map's colours.
  OutlineBox(view, {left - 1, barTop - 1}, {right + 1, barBottom + 1}, EdgeColour);

  const std::int32_t labelTop = barBottom + 1 + LabelGap;
  const std::string lowText = FormatGeneral(low, 4);
  const std::string highText = FormatGeneral(high, 4);
  WriteText(view, {left, labelTop}, lowText, LabelUnit, EdgeColour);
  // The high label is measured with the same unit it is drawn with, so its right end lines up with
  // the bar's last column.
  WriteText(view, {right + 1 - TextWidth(highText, LabelUnit), labelTop}, highText, LabelUnit, EdgeColour);
}
