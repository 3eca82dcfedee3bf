// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BlockWalk.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

int PointsPerVisit(TVisitShape shape) { return shape == TVisitShape::Cell ? 4 : 1; }

}  // namespace

TBlockWalk::TBlockWalk(const TWorkers& workers) : Ahead(workers) { MakeScreenRoom(); }

void TBlockWalk::MakeScreenRoom() {
  const auto capacity = static_cast<std::size_t>(Ahead.Capacity());
  PlannedRowStarts.assign(capacity, 0.0);
  PassedOver.assign(capacity, 0);
}

void TBlockWalk::Prepare(const TRunParameters& parameters) {
  Parameters = &parameters;
  Ahead.Prepare(parameters);
  if (PassedOver.size() != static_cast<std::size_t>(Ahead.Capacity())) MakeScreenRoom();
  Aside.reset();
  assert(Ahead.Capacity() >= FewestAhead && "a block holds the fewest points a plan takes");
}

void TBlockWalk::Start(const TDraw3D& view, TVisitShape shape, bool withColour) {
  Begin(view, shape, withColour, nullptr);
}

void TBlockWalk::StartScreened(const TDraw3D& view, const TScreen& screen) {
  Begin(view, TVisitShape::Point, false, &screen);
}

void TBlockWalk::Begin(const TDraw3D& view, TVisitShape shape, bool withColour, const TScreen* screen) {
  assert(Parameters && "a walk starts after Prepare");
  Grid = GridOf(view);
  Walker = TGridWalker(Grid);
  Shape = shape;
  WithColour = withColour;
  Screen = screen;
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
    if (Screen) PlannedRowStarts[static_cast<std::size_t>(Ahead.Size())] = plan.RowStartR();
    Ahead.Add(r, s);
    if (Shape == TVisitShape::Cell)
      GoAroundCell(r, s, Grid.DR, Grid.DS, [&](int) {
        Ahead.Add(r, s);
        return true;
      });
    if (Ahead.Size() + pointsPerVisit > LookAhead || !plan.Step(r, s)) break;
  }
  Ahead.Evaluate(WithColour ? pointsPerVisit : 0);
  if (!Screen) return;
  (*Screen)(Ahead.EvaluatedPoints(), Ahead.Completed(), PassedOver.data());
  // The point where a formula failed is visited, to report the failure.
  if (Ahead.Completed() < Ahead.Size()) PassedOver[static_cast<std::size_t>(Ahead.Completed())] = 0;
}

void TBlockWalk::MoveToPlanned(int i) {
  const auto at = static_cast<std::size_t>(i);
  Walker = TGridWalker(Grid, Ahead.R(i), Ahead.S(i), PlannedRowStarts[at]);
  Taken = i;
}

bool TBlockWalk::PassOver(TDraw3D& view, TPoint3D& point) {
  for (;;) {
    const char* first = PassedOver.data() + Taken;
    const auto rest = static_cast<std::size_t>(Ahead.Size() - Taken);
    const auto* kept = static_cast<const char*>(std::memchr(first, 0, rest));
    if (kept) {
      if (kept != first) MoveToPlanned(Taken + static_cast<int>(kept - first));
      return true;
    }
    // The whole rest of the block is passed over: the walk steps on from
    // its last point, where that point's visit would have left the view.
    MoveToPlanned(Ahead.Size() - 1);
    Ahead.Take(Taken++, view, point);
    if (!Walker.Step(view.R, view.S)) return false;
    PlanAgain();
  }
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
  if (Shape == TVisitShape::Point) return EvaluateCorners(view, corners);
  TMessage message = TMessage::None;
  GoAroundCell(view.R, view.S, view.DR, view.DS, [&](int corner) {
    return Ahead.TakeNext(Taken, view, *corners[corner - 1], message);
  });
  if (message != TMessage::None) Failed = Ahead.FailedFormula();
  return message;
}

TSurfaceEvaluator& TBlockWalk::AsideEvaluator() {
  if (!Aside) Aside.emplace(*Parameters);
  return *Aside;
}

TMessage TBlockWalk::EvaluateCorners(TDraw3D& view, TPoint3D* const (&corners)[3]) {
  // The corners lie where the path around the cell reaches them; the point
  // moves on to where the path ends, or stays at the corner that failed.
  double r[3];
  double s[3];
  double pathR = view.R;
  double pathS = view.S;
  GoAroundCell(pathR, pathS, view.DR, view.DS, [&](int corner) {
    r[corner - 1] = pathR;
    s[corner - 1] = pathS;
    return true;
  });
  TPoint3D points[3];
  const TSurfaceOutcome outcome = AsideEvaluator().Evaluate(r, s, 3, 0, points, nullptr);
  for (int corner = 0; corner < outcome.Completed; ++corner) *corners[corner] = points[corner];
  if (outcome.Completed < 3) {
    view.R = r[outcome.Completed];
    view.S = s[outcome.Completed];
    Failed = outcome.Formula;
    return ReportedMessage(outcome);
  }
  view.R = pathR;
  view.S = pathS;
  return TMessage::None;
}

TMessage TBlockWalk::ColourAt(const TDraw3D& view, double& colour) {
  const TSurfaceOutcome outcome = AsideEvaluator().EvaluateColour(view.R, view.S, colour);
  if (outcome.Completed == 1) return TMessage::None;
  Failed = outcome.Formula;
  return ReportedMessage(outcome);
}
