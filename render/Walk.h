#pragma once

#include "graphics/Draw3D.h"

// How a walk over the parameter grid ended.
enum class TWalkEnd {
  Completed,
  Stopped,     // the visit asked to stop (a formula gave a message)
  StalledInR,  // a step failed to move r on: the walk would never end
  StalledInS,  // the same for s
};

// The ranges and steps of the parameter grid.
struct TGrid {
  double R1 = 0.0;
  double R2 = 0.0;
  double DR = 0.0;
  double S1 = 0.0;
  double S2 = 0.0;
  double DS = 0.0;
};

inline TGrid GridOf(const TDraw3D& view) { return {view.R1, view.R2, view.DR, view.S1, view.S2, view.DS}; }

// Walks the grid points, r in the outer loop and s in the inner one. Each
// value is the previous one plus the step, rounded to double, and the test
// against the upper limit follows the visit, so (R1, S1) is always visited.
// The visit may move r and s (going around a cell does, by additions that do
// not quite cancel); the walk goes on from where the visit leaves them.
// visitPoint() returns false to stop the walk.
template <typename TVisit>
TWalkEnd WalkGrid(const TGrid& grid, double& r, double& s, TVisit&& visitPoint) {
  r = grid.R1;
  do {
    const double rBefore = r;
    s = grid.S1;
    do {
      const double sBefore = s;
      if (!visitPoint()) return TWalkEnd::Stopped;
      s = s + grid.DS;
      // A step lost in rounding would visit the same point for ever.
      if (s <= grid.S2 && !(s > sBefore)) return TWalkEnd::StalledInS;
    } while (s <= grid.S2);
    r = r + grid.DR;
    if (r <= grid.R2 && !(r > rBefore)) return TWalkEnd::StalledInR;
  } while (r <= grid.R2);
  return TWalkEnd::Completed;
}

// The same walk over the view's grid, with the view's R and S as the point.
template <typename TVisit>
TWalkEnd WalkGrid(TDraw3D& view, TVisit&& visitPoint) {
  return WalkGrid(GridOf(view), view.R, view.S, visitPoint);
}

// Goes once around the cell whose first corner is (r, s), visiting its other
// corners in turn: up in s to corner 1, up in r to corner 2, down in s to
// corner 3, and down in r towards the start. The four additions do not quite
// cancel, so r and s need not end where they began; every user of the cells
// goes around them by this one path, so that they agree on where the walk
// goes on. visitCorner(1, 2 or 3) returns false to stop there.
template <typename TVisitCorner>
bool GoAroundCell(double& r, double& s, double dr, double ds, TVisitCorner&& visitCorner) {
  s = s + ds;
  if (!visitCorner(1)) return false;
  r = r + dr;
  if (!visitCorner(2)) return false;
  s = s - ds;
  if (!visitCorner(3)) return false;
  r = r - dr;
  return true;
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
// counted by the very walk of its fill, around every cell, so the count is
// exact. Counting stops once it exceeds `limit`.
TCellCount CountSortCells(const TDraw3D& view, long long limit);
