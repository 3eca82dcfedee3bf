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
