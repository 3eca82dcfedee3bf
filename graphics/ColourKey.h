// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "graphics/Draw3D.h"

// The rows a colour key adds below the picture.
inline constexpr std::int32_t ColourKeyHeight = 60;

// Adds a key of the colour map below the view's picture: the image grows by
// ColourKeyHeight rows of the background colour (the picture above keeps
// every pixel), which hold a bar of the map from its dark end on the left to
// its light end on the right, outlined in black, with the values the two ends
// stand for, `low` and `high`, written under them. Drawn through the view's
// primitives, so a set record gets the key too, for a vector file of the
// same picture.
void AddColourKey(TDraw3D& view, double low, double high);
