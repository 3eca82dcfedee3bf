// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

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
class TBlockWalk final : public TSurfaceWalk {
public:
  static constexpr int FewestAhead = 8;

  explicit TBlockWalk(const TWorkers& workers) : Ahead(workers) {}
  // The walker points at this walk's own grid.
  TBlockWalk(const TBlockWalk&) = delete;
  TBlockWalk& operator=(const TBlockWalk&) = delete;

  void Prepare(const TRunParameters& parameters) override;
  void Start(const TDraw3D& view, TVisitShape shape, bool withColour) override;
  // Runs once for every grid point of every walk, hence inline.
  bool Next(TDraw3D& view, TPoint3D& point, TMessage& message) override {
    if (Started && !Walker.Step(view.R, view.S)) return Ended(view);
    Started = true;
    if (!OnPlan()) PlanAgain();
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
  // Plans and evaluates a block of LookAhead points at most, from the visit
  // the walker stands at.
  void Plan();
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
