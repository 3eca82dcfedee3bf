// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "tests/FaultText.h"
#include "graphics/Colour.h"
#include "graphics/Image.h"

// Each pixel takes three bytes, stored blue, green, red, so the third byte is red; x and y must
// lie inside the image.
inline TColour PixelColour(const TImage& image, std::int32_t x, std::int32_t y) {
  const std::uint8_t* pixel = image.ScanLine(y) + static_cast<std::ptrdiff_t>(x) * 3;
  return {pixel[2], pixel[1], pixel[0]};
}

inline bool operator==(TColour a, TColour b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// Google Test prints colours in failure messages through this; int{} makes the bytes print as
// numbers, not characters.
inline void PrintTo(TColour colour, std::ostream* out) {
  *out << "rgb(" << int{colour.Red} << ", " << int{colour.Green} << ", " << int{colour.Blue} << ")";
}

using TPixelSet = std::map<std::pair<std::int32_t, std::int32_t>, TColour>;

// Every pixel that differs from the background, keyed by (column, row), so
// that a comparison also proves that nothing else was touched.
inline TPixelSet ChangedPixels(const TImage& image, TColour background) {
  TPixelSet changed;
  // The map is keyed by (column, row), so two sets compare equal whatever order the pixels were
  // found in.
  for (std::int32_t y = 0; y < image.Height(); ++y)
    for (std::int32_t x = 0; x < image.Width(); ++x)
      if (!(PixelColour(image, x, y) == background)) changed[{x, y}] = PixelColour(image, x, y);
  return changed;
}

// Builds an expected set to compare with ChangedPixels; a position listed twice gives one entry.
inline TPixelSet PixelsIn(TColour colour, std::initializer_list<std::pair<std::int32_t, std::int32_t>> at) {
  TPixelSet pixels;
  for (const auto& position : at) pixels[position] = colour;
  return pixels;
}
