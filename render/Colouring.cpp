// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Colouring.h"

#include "graphics/ColourMap.h"
#include "render/Renderer.h"

namespace {

std::uint8_t Scaled(std::uint8_t channel, double factor) {
  return static_cast<std::uint8_t>(channel * factor + 0.5);
}

}  // namespace

TFacetColours TColouring::Colours(double value) const {
  // Halved before the differences, which then stay within the double range
  // for any values the formula engine lets through.
  const double span = Max / 2 - Min / 2;
  const double t = span > 0 ? (value / 2 - Min / 2) / span : 0.5;
  const TColour front = MapColour(t);
  return {front, {Scaled(front.Red, BackShare), Scaled(front.Green, BackShare), Scaled(front.Blue, BackShare)}};
}

void TColouring::RecordRange(TRunStats& stats) const {
  if (!On() || Min > Max) return;
  stats.ColourMin = Min;
  stats.ColourMax = Max;
}
