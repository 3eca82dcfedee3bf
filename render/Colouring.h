// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <limits>

#include "render/Facet.h"
#include "render/RunParameters.h"

struct TRunStats;

// What messages call the colour formula, as the panel's labels name the
// other three.
inline constexpr const char* ColourLabel = "colour(r,s)";

// The share of its colour that the back side of a coloured facet keeps, so
// that the two sides stay apart as the two flat colours keep them apart.
inline constexpr double BackShare = 0.6;

// A run's colouring: none, the two flat colours; or, with a colour formula,
// the formula's values at the grid points spread over the colour map, the
// lowest value of the run at its dark end and the highest at its light end.
// Both methods evaluate the formula at a cell's first corner, the grid
// point, and the range over the first walk's grid points.
class TColouring {
public:
  explicit TColouring(const TRunParameters& parameters) : TColouring(parameters.RovColour.has_value()) {}
  // A colouring of the values of one or more surfaces' colour formulas.
  explicit TColouring(bool hasFormula) : HasFormula(hasFormula) {}

  bool On() const { return HasFormula; }
  // Widens the range by a value met on the first walk.
  void Include(double value) {
    if (value < Min) Min = value;
    if (value > Max) Max = value;
  }
  // The colours of a facet whose first corner has `value`: its place in the
  // range on the map, the back side darker. A range of one value (a
  // constant formula) takes the middle of the map.
  TFacetColours Colours(double value) const;
  // Puts the range into the run's stats once the first walk has met every
  // grid point; nothing for a run in the two flat colours.
  void RecordRange(TRunStats& stats) const;

private:
  bool HasFormula;
  // Empty until the first value: no range, the middle of the map.
  double Min = std::numeric_limits<double>::infinity();
  double Max = -std::numeric_limits<double>::infinity();
};
