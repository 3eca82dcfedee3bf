// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphics/Colour.h"
#include "graphics/Image.h"

// Where the painters' pictures differ from the one made by depth, marked on
// it: a pixel where only Sort differs, where only Layers differs, and
// where both do.
inline constexpr TColour SortDiffersColour{255, 0, 255};
inline constexpr TColour LayersDiffersColour{0, 0, 255};
inline constexpr TColour BothDifferColour{255, 0, 0};

struct TPictureDifference {
  TImage Marked;
  long long LayersPixels = 0;  // pixels where the Layers picture differs
  long long SortPixels = 0;    // pixels where the Sort picture differs
};

// The depth picture with the differing pixels marked, and their counts. The
// three pictures are of one size.
TPictureDifference MarkDifferences(const TImage& depth, const TImage& layers, const TImage& sort);
