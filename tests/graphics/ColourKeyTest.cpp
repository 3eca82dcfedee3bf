// SPDX-License-Identifier: GPL-3.0-or-later
// The colour key under a picture: the picture kept, the map's entries along
// the bar from the dark end to the light end, the end values written under
// it; and the stroke glyphs it writes them with.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/ColourKey.h"
#include "graphics/ColourMap.h"
#include "graphics/StrokeFont.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

TDraw3D PictureOf(std::int32_t width, std::int32_t height) {
  TDraw3D view;
  view.SetImageSize(width, height);
  view.ClearImage(BackgroundColour);
  view.FillTriangle({10, 10}, {width - 10, 40}, {30, height - 5}, FrontColour);
  view.DrawLine({0, height - 1}, {width - 1, 0}, EdgeColour);
  return view;
}

TEST(StrokeFont, GlyphsAreStrokesOnTheirGrid) {
  TDraw3D view;
  view.SetImageSize(20, 10);
  view.ClearImage(BackgroundColour);
  WriteText(view, {1, 1}, "8", 1, EdgeColour);
  // A box 4 x 6 with a bar across its middle.
  TPixelSet eight;
  for (std::int32_t x = 1; x <= 5; ++x) eight[{x, 1}] = eight[{x, 4}] = eight[{x, 7}] = EdgeColour;
  for (std::int32_t y = 1; y <= 7; ++y) eight[{1, y}] = eight[{5, y}] = EdgeColour;
  EXPECT_EQ(ChangedPixels(view.Image, BackgroundColour), eight);

  EXPECT_EQ(TextWidth("", 2), 0);
  EXPECT_EQ(TextWidth("7", 2), GlyphWidth * 2);
  EXPECT_EQ(TextWidth("-1.5e+07", 3), (7 * GlyphAdvance + GlyphWidth) * 3);
  EXPECT_TRUE(CanWrite("-1.5e+07 0.25"));
  EXPECT_FALSE(CanWrite("nan"));
  EXPECT_FALSE(CanWrite("1,5"));
}

TEST(ColourKey, KeepsThePictureAndShowsTheMapUnderIt) {
  TDraw3D view = PictureOf(500, 500);
  const TImage picture = view.Image;
  TPaintRecord record;
  record.Clear(500, 500, BackgroundColour);
  view.Record = &record;
  AddColourKey(view, -1.25, 3.5);

  ASSERT_EQ(view.Image.Width(), 500);
  ASSERT_EQ(view.Image.Height(), 500 + ColourKeyHeight);
  for (std::int32_t row = 0; row < 500; ++row)
    ASSERT_EQ(std::memcmp(view.Image.ScanLine(row), picture.ScanLine(row), 500 * 3), 0) << "row " << row;
  EXPECT_EQ(record.Height, 500 + ColourKeyHeight);

  // The bar runs from column 20 to 479, entry i of the map on the columns
  // from 20 + 460 i / 256 on, in order and with none left out.
  const std::int32_t middleRow = 500 + 12 + 10;
  std::size_t entry = 0;
  for (std::int32_t column = 20; column <= 479; ++column) {
    while (20 + static_cast<std::int32_t>(entry + 1) * 460 / ColourMapSize <= column) ++entry;
    ASSERT_EQ(PixelColour(view.Image, column, middleRow), ColourMapTable[entry]) << "column " << column;
  }
  EXPECT_EQ(entry, ColourMapSize - 1u) << "the light end at the right";
  EXPECT_EQ(PixelColour(view.Image, 19, middleRow), EdgeColour) << "the outline";
  EXPECT_EQ(PixelColour(view.Image, 480, middleRow), EdgeColour);
  EXPECT_EQ(PixelColour(view.Image, 18, middleRow), BackgroundColour);

  // The labels: each as WriteText gives it alone, the low one under the
  // left end and the high one ending under the right end.
  TDraw3D labels;
  labels.SetImageSize(500, ColourKeyHeight);
  labels.ClearImage(BackgroundColour);
  const std::int32_t labelTop = 12 + 20 + 6;
  WriteText(labels, {20, labelTop}, "-1.25", 2, EdgeColour);
  WriteText(labels, {480 - TextWidth("3.5", 2), labelTop}, "3.5", 2, EdgeColour);
  for (std::int32_t row = labelTop; row < ColourKeyHeight; ++row)
    for (std::int32_t column = 0; column < 500; ++column)
      ASSERT_EQ(PixelColour(view.Image, column, 500 + row), PixelColour(labels.Image, column, row))
          << column << ", " << row;
  EXPECT_GT(ChangedPixels(labels.Image, BackgroundColour).size(), 40u);
  EXPECT_GT(record.Primitives.size(), 2u * ColourMapSize) << "the bar and the labels are recorded";
}

}  // namespace
