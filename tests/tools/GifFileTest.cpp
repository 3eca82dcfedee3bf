// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIFs decoded back with giflib: the frames, their delays, the
// endless loop, the palette and the first frame's exact colours.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/GifFile.h"
#include "tests/support/GifDecode.h"

namespace {

TImage Filled(std::int32_t width, std::int32_t height, TColour colour) {
  TImage image;
  image.Resize(width, height);
  for (std::int32_t row = 0; row < height; ++row)
    for (std::int32_t column = 0; column < width; ++column) {
      std::uint8_t* pixel = image.ScanLine(row) + 3 * column;
      pixel[0] = colour.Blue;
      pixel[1] = colour.Green;
      pixel[2] = colour.Red;
    }
  return image;
}

void Put(TImage& image, std::int32_t column, std::int32_t row, TColour colour) {
  std::uint8_t* pixel = image.ScanLine(row) + 3 * column;
  pixel[0] = colour.Blue;
  pixel[1] = colour.Green;
  pixel[2] = colour.Red;
}

// The first frame has 35 pixels: 32 background, 2 red and 1 edge. That count fixes the palette
// order checked below as background, red, edge. The second and third frames then take their
// colours from that palette.
TEST(GifFile, FramesDelaysLoopAndTheFirstFrameExact) {
  const TColour red{200, 10, 10};
  const TColour blue{10, 10, 200};
  TImage first = Filled(7, 5, BackgroundColour);
  Put(first, 1, 1, red);
  Put(first, 2, 1, red);
  Put(first, 3, 3, EdgeColour);
  TImage second = Filled(7, 5, FrontColour);
  Put(second, 6, 4, red);
  // A colour the first frame does not have: the palette's nearest stands in.
  TImage third = Filled(7, 5, blue);

  // The argument is the frame rate, so 30 here. Out-of-range rates are accepted by the constructor
  // and refused only at the first Add, as the last test shows.
  TGifAnimation animation(30);
  std::string problem;
  for (const TImage* frame : {&first, &second, &third}) ASSERT_TRUE(animation.Add(*frame, problem)) << problem;
  std::string bytes;
  ASSERT_TRUE(animation.Finish(bytes, problem)) << problem;

  const TDecoded decoded = Decode(bytes);
  EXPECT_EQ(decoded.Width, 7);
  EXPECT_EQ(decoded.Height, 5);
  // The palette is always padded to 256 entries, even though the frames use only a few colours.
  ASSERT_EQ(decoded.Palette.size(), 256u);
  // The first frame's colours lead, the most used first.
  EXPECT_TRUE(SameColour(decoded.Palette[0], BackgroundColour));
  EXPECT_TRUE(SameColour(decoded.Palette[1], red));
  EXPECT_TRUE(SameColour(decoded.Palette[2], EdgeColour));
  ASSERT_EQ(decoded.Frames.size(), 3u);
  EXPECT_TRUE(SamePixels(decoded.Frames[0], PixelsOf(first)));
  // 30 frames a second start at 0, 3, 7, 10 hundredths.
  EXPECT_EQ(decoded.Delays, (std::vector<int>{3, 4, 3}));
  EXPECT_TRUE(decoded.LoopsForEver);
  // Each pixel of the third frame must lie within a squared RGB distance of 3 x 64 x 64 of (10,
  // 10, 200). That is a distance under about 110.9, as near as a grid step of 64 in each channel
  // allows.
  for (const TColour& pixel : decoded.Frames[2]) {
    const long distance = (pixel.Red - 10L) * (pixel.Red - 10L) + (pixel.Green - 10L) * (pixel.Green - 10L) +
                          (pixel.Blue - 200L) * (pixel.Blue - 200L);
    EXPECT_LT(distance, 64L * 64L * 3L) << "the nearest of the palette's colour cube";
  }
}

TEST(GifFile, AFirstFrameOfManyColoursKeepsItsMostUsed) {
  // 300 colours, colour i on i + 1 pixels: the 256 most used are 44 to 299.
  TImage frame = Filled(300, 300, {0, 0, 0});
  std::int32_t at = 0;
  for (int colour = 0; colour < 300; ++colour)
    for (int use = 0; use <= colour; ++use, ++at)
      Put(frame, at % 300, at / 300, {static_cast<std::uint8_t>(colour % 256), static_cast<std::uint8_t>(colour / 256), 7});
  // At 25 frames a second, each frame lasts 4 hundredths, which is the single delay expected
  // below.
  TGifAnimation animation(25);
  std::string problem;
  ASSERT_TRUE(animation.Add(frame, problem)) << problem;
  ASSERT_EQ(animation.Palette().size(), 256u);
  // Black fills the rest of the frame and is the most used of all.
  EXPECT_TRUE(SameColour(animation.Palette()[0], {0, 0, 0}));
  EXPECT_TRUE(SameColour(animation.Palette()[1], {43, 1, 7})) << "colour 299, then downwards";
  std::string bytes;
  ASSERT_TRUE(animation.Finish(bytes, problem)) << problem;
  const TDecoded decoded = Decode(bytes);
  ASSERT_EQ(decoded.Frames.size(), 1u);
  EXPECT_EQ(decoded.Delays, std::vector<int>{4});
}

// Every failure here must leave `bytes` untouched; the check at the end holds it empty across all
// the cases.
TEST(GifFile, RefusesWhatItCannotEncode) {
  std::string problem;
  std::string bytes;
  {
    TGifAnimation animation(25);
    EXPECT_FALSE(animation.Finish(bytes, problem));
    EXPECT_EQ(problem, "cannot encode the GIF: no frames");
  }
  {
    TGifAnimation animation(25);
    ASSERT_TRUE(animation.Add(Filled(4, 4, FrontColour), problem));
    // A frame whose size differs from the first frame's is refused. The refusal also marks the
    // animation failed, so Finish refuses it afterwards.
    EXPECT_FALSE(animation.Add(Filled(5, 4, FrontColour), problem));
    EXPECT_EQ(problem, "cannot encode the GIF: frame 2 is 5 x 4, the first 4 x 4");
    EXPECT_FALSE(animation.Finish(bytes, problem)) << "an animation that failed gives no file";
  }
  // Both a rate of 0 and a rate one above the maximum are refused.
  for (const int framesPerSecond : {0, TGifAnimation::MaxFramesPerSecond + 1}) {
    TGifAnimation animation(framesPerSecond);
    EXPECT_FALSE(animation.Add(Filled(4, 4, FrontColour), problem));
    EXPECT_EQ(problem, "cannot encode the GIF: frames per second out of range");
  }
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
