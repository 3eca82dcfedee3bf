#pragma once

#include "graphics/Draw3D.h"

// How a walk over the parameter grid ended.
enum class TWalkEnd {
  Completed,
  Stopped,     // the visit asked to stop (a formula gave a message)
  StalledInR,  // a step failed to move r on: the walk would never end
  StalledInS,  // the same for s
};

// Walks the grid points, r in the outer loop and s in the inner one. Each
// value is the previous one plus the step, rounded to double, and the test
// against the upper limit follows the visit, so (R1, S1) is always visited.
// The visit may move R and S (the corners of a cell do, by additions that do
// not quite cancel); the walk goes on from where the visit leaves them.
// visitPoint() returns false to stop the walk.
template <typename TVisit>
TWalkEnd WalkGrid(TDraw3D& view, TVisit&& visitPoint) {
  view.R = view.R1;
  do {
    const double rBefore = view.R;
    view.S = view.S1;
    do {
      const double sBefore = view.S;
      if (!visitPoint()) return TWalkEnd::Stopped;
      view.S = view.S + view.DS;
      // A step lost in rounding would visit the same point for ever.
      if (view.S <= view.S2 && !(view.S > sBefore)) return TWalkEnd::StalledInS;
    } while (view.S <= view.S2);
    view.R = view.R + view.DR;
    if (view.R <= view.R2 && !(view.R > rBefore)) return TWalkEnd::StalledInR;
  } while (view.R <= view.R2);
  return TWalkEnd::Completed;
}

// Whether a walk from `first` by `step` can pass `last`: never with a zero
// step, and with a negative one only when the first step already does.
// Steps lost in rounding are caught by WalkGrid itself.
bool WalkCanEnd(double first, double step, double last);

// About how many values a walk from `first` by `step` takes up to `last`,
// from the range alone: the walk's own additions round, so the true count
// may differ by a few, which does not matter to a budget. At least 1, since
// the first value is always visited; infinite for a range beyond the double
// range.
double EstimateWalkValues(double first, double step, double last);

struct TCellCount {
  long long Cells = 0;
  // Completed, Stopped once the count exceeded the limit, or where the walk
  // stalled.
  TWalkEnd End = TWalkEnd::Completed;
};

// The number of cells a Sort run stores for the current ranges and steps,
// counted by the very additions of its fill (corner moves included), so the
// count is exact. Counting stops once it exceeds `limit`.
TCellCount CountSortCells(const TDraw3D& view, long long limit);
