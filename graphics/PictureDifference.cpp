// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/PictureDifference.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Compares the blue, green and red bytes of one pixel.
bool Differs(const std::uint8_t* a, const std::uint8_t* b) { return !std::equal(a, a + 3, b); }

}  // namespace

TPictureDifference MarkDifferences(const TImage& depth, const TImage& layers, const TImage& sort) {
  TPictureDifference difference;
  // The depth picture is the base and sets the size: the other two pictures are read at its width
  // and height, and every unmarked pixel keeps its colour.
  difference.Marked = depth;
  for (std::int32_t y = 0; y < depth.Height(); ++y) {
    std::uint8_t* marked = difference.Marked.ScanLine(y);
    const std::uint8_t* byDepth = depth.ScanLine(y);
    const std::uint8_t* byLayers = layers.ScanLine(y);
    const std::uint8_t* bySort = sort.ScanLine(y);
    for (std::int32_t x = 0; x < depth.Width(); ++x) {
      // Byte offset within the row; rows come from ScanLine, so the stride's padding is never
      // read.
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(x) * 3;
      const bool layersDiffers = Differs(byLayers + at, byDepth + at);
      const bool sortDiffers = Differs(bySort + at, byDepth + at);
      difference.LayersPixels += layersDiffers ? 1 : 0;
      difference.SortPixels += sortDiffers ? 1 : 0;
      // Both counts are taken before this test. A pixel where only the layers picture differs gets
      // LayersDiffersColour, and one where both differ gets BothDifferColour.
      if (!layersDiffers && !sortDiffers) continue;
      const TColour mark = layersDiffers && sortDiffers ? BothDifferColour
                           : layersDiffers             ? LayersDiffersColour
                                                       : SortDiffersColour;
      // Written in TImage's byte order: blue, green, red.
      marked[at] = mark.Blue;
      marked[at + 1] = mark.Green;
      marked[at + 2] = mark.Red;
    }
  }
  return difference;
}
