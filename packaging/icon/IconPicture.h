// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/Colour.h"

// An 8-bit picture with straight (not premultiplied) alpha: four bytes a
// pixel in the order red, green, blue, alpha, rows packed, row 0 at the top.
struct TRgbaPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;
};

// The icon drawn from a rendered picture: pixels of the background colour
// become transparent, and what was painted is centred in a square of `size`
// pixels with a small margin, each icon pixel the area-weighted mean of the
// picture under it. Empty when nothing but background was painted.
std::optional<TRgbaPicture> MakeIcon(const TRgbaPicture& picture, TColour background, int size);
