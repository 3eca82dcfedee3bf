// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The view's picture is a square of this many pixels a side: in the program,
// in the headless renderer and in the reference pictures alike.
inline constexpr std::int32_t PictureSize = 500;
