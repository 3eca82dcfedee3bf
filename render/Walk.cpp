// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Walk.h"

#include <cmath>

bool WalkCanEnd(double first, double step, double last) {
  if (step > 0) return true;
  // A zero or negative step ends only if its first step already passes last: first 5, step -1,
  // last 3 gives 4 > 3.
  return first + step > last;
}

double EstimateWalkValues(double first, double step, double last) {
  // The whole steps that fit in the range: 0 to 1 by 0.25 gives 4, so 5 values.
  const double steps = std::floor((last - first) / step);
  // A NaN count, as 0 / 0 gives, counts as 1, and so does a negative count.
  return std::isnan(steps) ? 1.0 : std::fmax(1.0, steps + 1.0);
}

double EstimateGridPoints(const TGrid& grid) {
  return EstimateWalkValues(grid.R1, grid.DR, grid.R2) * EstimateWalkValues(grid.S1, grid.DS, grid.S2);
}

TCellCount CountSortCells(const TDraw3D& view, long long limit) {
  TCellCount count;
  double r = 0.0;
  double s = 0.0;
  count.End = WalkCells(GridOf(view), r, s, [&] { return ++count.Cells <= limit; });
  return count;
}
