// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BlockWalk.h"

#include <algorithm>
#include <cassert>

namespace {

int PointsPerVisit(TVisitShape shape) { return shape == TVisitShape::Cell ? 4 : 1; }

}  // namespace

void TBlockWalk::Prepare(const TRunParameters& parameters) {
  Parameters = &parameters;
  Ahead.Prepare(parameters);
  assert(Ahead.Capacity() >= FewestAhead && "a block holds the fewest points a plan takes");
}

void TBlockWalk::Start(const TDraw3D& view, TVisitShape shape) {
  assert(Parameters && "a walk starts after Prepare");
  Grid = GridOf(view);
  Walker = TGridWalker(Grid);
  Shape = shape;
  Started = false;
  LookAhead = FewestAhead;
  Plan();
}

void TBlockWalk::Plan() {
  Ahead.Clear();
  Taken = 0;
  const int pointsPerVisit = PointsPerVisit(Shape);
  for (TGridWalker plan = Walker;;) {
    double r = plan.R();
    double s = plan.S();
    Ahead.Add(r, s);
    if (Shape == TVisitShape::Cell)
      GoAroundCell(r, s, Grid.DR, Grid.DS, [&](int) {
        Ahead.Add(r, s);
        return true;
      });
    if (Ahead.Size() + pointsPerVisit > LookAhead || !plan.Step(r, s)) break;
  }
  Ahead.Evaluate();
}

void TBlockWalk::PlanAgain() {
  assert(Taken % PointsPerVisit(Shape) == 0 && "a Cell visit goes around its cell");
  LookAhead = Taken == Ahead.Size() ? std::min(2 * LookAhead, Ahead.Capacity()) : FewestAhead;
  Plan();
}

bool TBlockWalk::Ended(TDraw3D& view) {
  view.R = Walker.R();
  view.S = Walker.S();
  return false;
}

TMessage TBlockWalk::GoAround(TDraw3D& view, TPoint3D* const (&corners)[3]) {
  // The plan of a Point walk holds no corners: they are evaluated as the
  // path reaches them, and the walk plans again if the path moved the point.
  if (Shape == TVisitShape::Point) return GoAroundEvaluating(view, *Parameters, corners);
  TMessage message = TMessage::None;
  GoAroundCell(view.R, view.S, view.DR, view.DS, [&](int corner) {
    return Ahead.TakeNext(Taken, view, *corners[corner - 1], message);
  });
  return message;
}
