// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "render/PointsAhead.h"
#include "render/SurfaceWalk.h"

// The walk the runs use: the points of the coming visits are planned from
// the walk's own additions and evaluated together as one block. A plan
// assumes that no visit moves the point; for Cell visits it goes around
// every cell by the very path the visit takes, so it always holds. Where a
// visit does move the point (a Point visit that goes around its cell), the
// walk finds itself off the plan at the next visit, drops the rest of the
// block and plans again from there. A block grows from FewestAhead points to
// the most a block holds while its plans hold, and starts again from the
// fewest when one fails, so that a walk that often leaves its plan evaluates
// little in vain.
//
// A screened walk (StartScreened) looks at each evaluated block as a whole
// and does not stop at the points its screen passes over: the walker goes
// on from where the plan put the next point the screen keeps, as
// stepping over each passed point would have left it. A walk whose visits
// do nothing at most points thus spends nothing per point on them beyond
// the screen's arithmetic, which runs over the block in the processor's
// vector registers.
class TBlockWalk final : public TSurfaceWalk {
public:
  static constexpr int FewestAhead = 8;
  // Sets passOver[i] for points[i], i < count, of an evaluated block: true
  // only where the visit of that point would do nothing but go on.
  using TScreen = std::function<void(const TPoint3D* points, int count, char* passOver)>;

  explicit TBlockWalk(const TWorkers& workers);
  // The walker points at this walk's own grid.
  TBlockWalk(const TBlockWalk&) = delete;
  TBlockWalk& operator=(const TBlockWalk&) = delete;

  void Prepare(const TRunParameters& parameters) override;
  void Start(const TDraw3D& view, TVisitShape shape, bool withColour) override;
  // Starts a walk of Point visits without colour that does not stop at the
  // points `screen` passes over; the screen must outlive the walk.
  void StartScreened(const TDraw3D& view, const TScreen& screen);
  // Runs once for every grid point of every walk, hence inline.
  bool Next(TDraw3D& view, TPoint3D& point, TMessage& message) override {
    if (Started && !Walker.Step(view.R, view.S)) return Ended(view);
    Started = true;
    if (!OnPlan()) PlanAgain();
    if (Screen && !PassOver(view, point)) return Ended(view);
    VisitPoint = Taken;
    if (Ahead.TakeNext(Taken, view, point, message)) return true;
    Failed = Ahead.FailedFormula();
    return false;
  }
  TMessage GoAround(TDraw3D& view, TPoint3D* const (&corners)[3]) override;
  double Colour() const override { return Ahead.Colour(VisitPoint); }
  TMessage ColourAt(const TDraw3D& view, double& colour) override;
  TSurfaceFormula FailedFormula() const override { return Failed; }
  TWalkEnd End() const override { return Walker.End(); }

private:
  void MakeScreenRoom();
  void Begin(const TDraw3D& view, TVisitShape shape, bool withColour, const TScreen* screen);
  // Plans and evaluates a block of LookAhead points at most, from the visit
  // the walker stands at, and screens it in a screened walk.
  void Plan();
  // Moves the walker on to the first point of the plan, from the one it
  // stands at, that the screen keeps, planning again past the end of a
  // block; false when the walk ends among passed points, with the view and
  // `point` as the last visit of the walk would have left them.
  bool PassOver(TDraw3D& view, TPoint3D& point);
  // Puts the walker at point i of the plan, as the plan's walker stood
  // there: no visit before it moved the point.
  void MoveToPlanned(int i);
  // Plans again, with a larger block after one used up, which held its plan,
  // and from the fewest points after one left early.
  void PlanAgain();
  bool Ended(TDraw3D& view);
  // Evaluates the corners of the current visit's cell on their own, for a
  // plan that holds no corners.
  TMessage EvaluateCorners(TDraw3D& view, TPoint3D* const (&corners)[3]);
  TSurfaceEvaluator& AsideEvaluator();
  // Whether the walker stands where the plan put the next visit.
  bool OnPlan() const {
    return Taken < Ahead.Size() && Ahead.SamePoint(Taken, Walker.R(), Walker.S());
  }

  const TRunParameters* Parameters = nullptr;
  TPointsAhead Ahead;
  // For the points a visit evaluates off the plan (corners, colours); made
  // when a run first needs it, as a Sort run never does.
  std::optional<TSurfaceEvaluator> Aside;
  TGrid Grid;
  TGridWalker Walker{Grid};
  TVisitShape Shape = TVisitShape::Point;
  bool WithColour = false;
  const TScreen* Screen = nullptr;
  // In a screened walk, where the row of each point of the plan began, and
  // what the screen said of the point.
  std::vector<double> PlannedRowStarts;
  std::vector<char> PassedOver;
  bool Started = false;
  int Taken = 0;       // the points of the block handed out
  int VisitPoint = 0;  // the block's point of the current visit
  TSurfaceFormula Failed = TSurfaceFormula::X;
  int LookAhead = FewestAhead;
};

// Walks the surface (WalkSurfaceWith). The runs' own walk is called
// directly rather than through the interface, so that its visits inline.
template <typename TVisit>
TWalkEnd WalkSurface(TSurfaceWalk& walk, TDraw3D& view, TVisitShape shape, bool withColour, TPoint3D& point,
                     TMessage& message, TVisit&& visit) {
  if (auto* blocks = dynamic_cast<TBlockWalk*>(&walk))
    return WalkSurfaceWith(*blocks, view, shape, withColour, point, message, visit);
  return WalkSurfaceWith(walk, view, shape, withColour, point, message, visit);
}

// Walks the surface with Point visits and no colour, as WalkSurface does;
// the walk in blocks does not stop at the points `screen` passes over,
// where visit() must do nothing but return true. Other walks visit every
// point.
template <typename TVisit>
TWalkEnd WalkSurfaceScreened(TSurfaceWalk& walk, TDraw3D& view, const TBlockWalk::TScreen& screen,
                             TPoint3D& point, TMessage& message, TVisit&& visit) {
  auto* blocks = dynamic_cast<TBlockWalk*>(&walk);
  if (!blocks) return WalkSurfaceWith(walk, view, TVisitShape::Point, false, point, message, visit);
  blocks->StartScreened(view, screen);
  return VisitSurface(*blocks, view, point, message, visit);
}
