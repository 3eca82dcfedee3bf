// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A point or a vector in space.
struct TPoint3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A pixel position: column, then row (row 0 at the top).
struct TPixelPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// A position on the image before it is rounded to a pixel: column, then row,
// in pixels, so that rounding it gives the pixel the raster paints (the
// pixel (0, 0) takes the positions from -0.5 to 0.5). Single precision is
// a thousandth of a pixel and finer on any image up to 16,000 pixels.
struct TScreenPoint {
  float x = 0.0F;
  float y = 0.0F;
};
