// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "graphics/Colour.h"
#include "graphics/PictureSize.h"
#include "packaging/icon/IconPicture.h"

namespace {

struct TRect {
  int Left;
  int Top;
  int Width;
  int Height;
};

std::size_t Offset(const TRgbaPicture& picture, int x, int y) {
  return (static_cast<std::size_t>(y * picture.Width) + static_cast<std::size_t>(x)) * 4;
}

void Paint(TRgbaPicture& picture, TRect rect, TColour colour) {
  for (int y = rect.Top; y < rect.Top + rect.Height; ++y)
    for (int x = rect.Left; x < rect.Left + rect.Width; ++x) {
      const std::size_t offset = Offset(picture, x, y);
      picture.Rgba[offset] = colour.Red;
      picture.Rgba[offset + 1] = colour.Green;
      picture.Rgba[offset + 2] = colour.Blue;
      picture.Rgba[offset + 3] = 255;
    }
}

// A rendered picture: opaque, every pixel the background.
TRgbaPicture Rendered(int width, int height) {
  TRgbaPicture picture{width, height, {}};
  picture.Rgba.resize(static_cast<std::size_t>(width * height) * 4);
  Paint(picture, {0, 0, width, height}, BackgroundColour);
  return picture;
}

TEST(Icon, TheBackgroundBecomesTransparentAndTheSurfaceKeepsItsColour) {
  // A surface of one colour whose edges fall inside icon pixels: however
  // those pixels are covered, they must not darken or tint towards the
  // colour of the transparent background.
  TRgbaPicture picture = Rendered(PictureSize, PictureSize);
  Paint(picture, {37, 120, 401, 233}, FrontColour);
  const std::optional<TRgbaPicture> icon = MakeIcon(picture, BackgroundColour, 48);
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->Width, 48);
  ASSERT_EQ(icon->Height, 48);

  int partial = 0;
  double coverage = 0.0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const std::size_t offset = Offset(*icon, x, y);
      const int alpha = icon->Rgba[offset + 3];
      coverage += alpha / 255.0;
      if (alpha == 0) continue;
      if (alpha < 255) ++partial;
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " alpha " << alpha);
      EXPECT_EQ(icon->Rgba[offset], FrontColour.Red);
      EXPECT_EQ(icon->Rgba[offset + 1], FrontColour.Green);
      EXPECT_EQ(icon->Rgba[offset + 2], FrontColour.Blue);
    }
  EXPECT_EQ(icon->Rgba[Offset(*icon, 0, 0) + 3], 0);
  EXPECT_EQ(icon->Rgba[Offset(*icon, 24, 24) + 3], 255);
  EXPECT_GT(partial, 0);
  // The surface, 401 pixels wide, spans the icon but its margins: the area
  // it covers shrinks by the same factor squared, and none is lost.
  const double scale = 48.0 * (1.0 - 2.0 / 32.0) / 401.0;
  EXPECT_NEAR(coverage, 401.0 * 233.0 * scale * scale, 1.0);
}

TEST(Icon, ThePaintedPartIsCentredWithAMarginAtItsLongerSide) {
  // Painted near a corner, taller than wide: the icon centres it, and its
  // height spans the icon's side but one margin of 1/32 at each end.
  TRgbaPicture picture = Rendered(PictureSize, PictureSize);
  Paint(picture, {10, 300, 64, 128}, BackColour);
  const std::optional<TRgbaPicture> icon = MakeIcon(picture, BackgroundColour, 64);
  ASSERT_TRUE(icon);

  int left = 64, top = 64, right = 0, bottom = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (icon->Rgba[Offset(*icon, x, y) + 3] == 255) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
  EXPECT_EQ(top, 2);
  EXPECT_EQ(bottom, 62);
  EXPECT_EQ(left, 17);
  EXPECT_EQ(right, 47);
}

TEST(Icon, EachIconPixelIsTheMeanOfThePictureUnderIt) {
  // Stripes of two colours one pixel wide, halved: every icon pixel covers
  // one stripe of each.
  TRgbaPicture picture = Rendered(64, 64);
  for (int x = 0; x < 60; ++x) Paint(picture, {2 + x, 2, 1, 60}, x % 2 == 0 ? FrontColour : BackColour);
  const std::optional<TRgbaPicture> icon = MakeIcon(picture, BackgroundColour, 32);
  ASSERT_TRUE(icon);
  const std::size_t middle = Offset(*icon, 16, 16);
  EXPECT_EQ(icon->Rgba[middle], (FrontColour.Red + BackColour.Red + 1) / 2);
  EXPECT_EQ(icon->Rgba[middle + 1], (FrontColour.Green + BackColour.Green + 1) / 2);
  EXPECT_EQ(icon->Rgba[middle + 2], (FrontColour.Blue + BackColour.Blue + 1) / 2);
  EXPECT_EQ(icon->Rgba[middle + 3], 255);
}

TEST(Icon, APictureOfOnlyBackgroundMakesNoIcon) {
  EXPECT_FALSE(MakeIcon(Rendered(PictureSize, PictureSize), BackgroundColour, 48));
}

}  // namespace
