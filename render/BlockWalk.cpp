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
  Sharing = EstimateGridPoints(Grid) * PointsPerVisit(shape) >= SharedBlocks * static_cast<double>(Ahead.Capacity());
  Started = false;
  LookAhead = FewestAhead;
  Plan();
}

void TBlockWalk::Plan() {
  Ahead.Clear();
  Taken = 0;
  Planner = Walker;
  PlannerOn = true;
  PlanVisits(LookAhead);
  Ahead.Evaluate();
}

void TBlockWalk::PlanVisits(int most) {
  const int pointsPerVisit = PointsPerVisit(Shape);
  do {
    double r = Planner.R();
    double s = Planner.S();
    Ahead.Add(r, s);
    if (Shape == TVisitShape::Cell)
      GoAroundCell(r, s, Grid.DR, Grid.DS, [&](int) {
        Ahead.Add(r, s);
        return true;
      });
    PlannerOn = Planner.Step(r, s);
  } while (PlannerOn && Ahead.Planned() + pointsPerVisit <= most);
}

void TBlockWalk::PlanBehind() {
  while (PlannerOn && Ahead.CanPlanBehind()) {
    Ahead.PlanBehind();
    PlanVisits(Ahead.Capacity());
    Ahead.Publish();
  }
}

void TBlockWalk::PlanAgain() {
  assert(Taken % PointsPerVisit(Shape) == 0 && "a Cell visit goes around its cell");
  if (Taken < Ahead.Size()) {
    LookAhead = FewestAhead;
    Plan();
    return;
  }
  LookAhead = std::min(2 * LookAhead, Ahead.Capacity());
  if (Sharing && LookAhead == Ahead.Capacity()) PlanBehind();
  if (!Ahead.HasBehind()) {
    Plan();
    return;
  }
  Ahead.Advance();
  Taken = 0;
  if (!OnPlan()) {
    // The last visit of the block moved the point.
    LookAhead = FewestAhead;
    Plan();
    return;
  }
  PlanBehind();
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
