// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

#include "graphics/Colour.h"

// The perceptual colour map a colour formula paints with: from a dark
// blue-violet through blue, teal and green to a light yellow, its lightness
// rising evenly along it (how the table is made: scripts/make-colour-map).
inline constexpr int ColourMapSize = 256;
extern const std::array<TColour, ColourMapSize> ColourMapTable;

// The colour at `t` from 0 (the dark end) to 1 (the light end): the
// nearest entry of the table; t beyond the ends takes the end's colour.
inline TColour MapColour(double t) {
  const double position = t * (ColourMapSize - 1) + 0.5;
  // The comparisons also take a NaN to the dark end.
  if (!(position >= 1)) return ColourMapTable.front();
  if (!(position < ColourMapSize)) return ColourMapTable.back();
  return ColourMapTable[static_cast<std::size_t>(position)];
}
