// SPDX-License-Identifier: GPL-3.0-or-later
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

// Puts the grid into the view's ranges and steps, as GridOf takes them.
inline void SetGrid(TDraw3D& view, const TGrid& grid) {
  view.R1 = grid.R1;
  view.R2 = grid.R2;
  view.DR = grid.DR;
  view.S1 = grid.S1;
  view.S2 = grid.S2;
  view.DS = grid.DS;
}

// The walk over the grid, one visit at a time: r in the outer loop and s in
// the inner one. Each value is the previous one plus the step, rounded to
// double, and the test against the upper limit follows the visit, so
// (R1, S1) is always visited. A visit may move r and s (going around a cell
// does, by additions that do not quite cancel); the walk goes on from where
// the visit leaves them. A walker is a plain value: a copy goes on along the
// same walk, so a caller may plan visits ahead and come back.
class TGridWalker {
public:
  explicit TGridWalker(const TGrid& grid) : Grid(&grid), PointR(grid.R1), PointS(grid.S1), RowStart(grid.R1) {}
  // The walker at a visit that a copy of it reached on the same grid, at
  // (r, s), in the row whose first visit was at `rowStartR`.
  TGridWalker(const TGrid& grid, double r, double s, double rowStartR)
      : Grid(&grid), PointR(r), PointS(s), RowStart(rowStartR) {}

  // The point of the current visit, or where the walk ended.
  double R() const { return PointR; }
  double S() const { return PointS; }
  // r at the first visit of the current row.
  double RowStartR() const { return RowStart; }
  TWalkEnd End() const { return How; }

  // Moves on from the current visit, which left the point at (r, s), to the
  // next one; false once the walk has ended.
  bool Step(double r, double s) {
    const double sBefore = PointS;
    PointR = r;
    PointS = s + Grid->DS;
    // A step lost in rounding would visit the same point for ever.
    if (PointS <= Grid->S2) return PointS > sBefore || Stop(TWalkEnd::StalledInS);
    PointR = r + Grid->DR;
    if (!(PointR <= Grid->R2)) return Stop(TWalkEnd::Completed);
    if (!(PointR > RowStart)) return Stop(TWalkEnd::StalledInR);
    RowStart = PointR;
    PointS = Grid->S1;
    return true;
  }

private:
  bool Stop(TWalkEnd how) {
    How = how;
    return false;
  }

  const TGrid* Grid;
  double PointR;
  double PointS;
  double RowStart;  // r at the first visit of the row
  TWalkEnd How = TWalkEnd::Completed;
};

// Walks the grid with `r` and `s` as the point of each visit; visitPoint()
// returns false to stop the walk. On return, r and s are where it ended.
template <typename TVisit>
TWalkEnd WalkGrid(const TGrid& grid, double& r, double& s, TVisit&& visitPoint) {
  TGridWalker walker(grid);
  do {
    r = walker.R();
    s = walker.S();
    if (!visitPoint()) return TWalkEnd::Stopped;
  } while (walker.Step(r, s));
  r = walker.R();
  s = walker.S();
  return walker.End();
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

// About how many points a walk over the grid visits, from its ranges alone
// (see EstimateWalkValues).
double EstimateGridPoints(const TGrid& grid);

// Walks the grid as a Sort run's fill does: visitCell() sees the first
// corner of each cell at (r, s) and returns false to stop; the walk then goes
// around the cell and on from where that leaves r and s. On return, r and s
// are where the walk ended.
template <typename TVisit>
TWalkEnd WalkCells(const TGrid& grid, double& r, double& s, TVisit&& visitCell) {
  return WalkGrid(grid, r, s, [&] {
    return visitCell() && GoAroundCell(r, s, grid.DR, grid.DS, [](int) { return true; });
  });
}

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
