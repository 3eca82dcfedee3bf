// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A colour given as red, green, blue; a pixel stores it as blue, green, red.
struct TColour {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
};

inline constexpr TColour BackgroundColour{255, 255, 230};
inline constexpr TColour FrontColour{255, 188, 112};
inline constexpr TColour BackColour{143, 235, 255};
inline constexpr TColour EdgeColour{0, 0, 0};
// Reserved for the outline that FillTriangle draws and then fills over;
// nothing else paints with it.
inline constexpr TColour MarkerColour{254, 254, 254};
