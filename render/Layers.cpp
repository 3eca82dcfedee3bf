#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "base/CheckedArithmetic.h"
#include "render/Facet.h"
#include "render/PointsAhead.h"
#include "render/Renderer.h"
#include "render/Walk.h"

namespace {

// Larger depths are nearer to the eye, since the normal points towards it.
double Depth(const TDraw3D& view, TPoint3D point) {
  return CheckedResult(view.Normal.x * point.x + view.Normal.y * point.y +
                       view.Normal.z * point.z);
}

// Whether the sweep from `first` by `step` moves on at every level below
// `last`: the step must be positive and not lost in rounding at the largest
// depth magnitude the sweep meets.
bool SweepCanEnd(double first, double step, double last) {
  if (!(step > 0)) return false;
  const double largest = std::fmax(std::fabs(first), std::fabs(last));
  return largest + step > largest && -largest + step > -largest;
}

// The depths the first walk meets.
struct TDepthRange {
  double Min = 1e10;
  double Max = -1e10;

  void Include(double depth) {
    if (depth < Min) Min = depth;
    if (depth > Max) Max = depth;
  }
};

// Each slab takes the cells whose first corner lies strictly within two r
// steps of its level; levels are two steps apart, so most cells are painted
// in two consecutive slabs, the nearer paint covering the farther.
bool InSlab(const TDraw3D& view, TPoint3D corner0, double layer, double slabStep) {
  const double offset = CheckedResult(Depth(view, corner0) - layer);
  return slabStep > std::fabs(offset);
}

// Goes around the cell whose first corner is the view's point and has just
// been evaluated, evaluating the other corners, and paints it.
TMessage PaintCellAround(TDraw3D& view, const TRunParameters& parameters) {
  TMessage message = TMessage::None;
  TPoint3D* const corners[] = {&view.Corner0, &view.Corner1, &view.Corner2, &view.Corner3};
  if (!GoAroundCell(view.R, view.S, view.DR, view.DS, [&](int corner) {
        return (message = EvaluatePoint(view, parameters, *corners[corner])) == TMessage::None;
      }))
    return message;
  PaintCell(view, view.Corner0, view.Corner1, view.Corner2, view.Corner3);
  return TMessage::None;
}

TWalkEnd MeasureDepths(TDraw3D& view, const TRunParameters& parameters, TDepthRange& depths,
                       long long& points, TMessage& message) {
  return WalkGrid(view, [&] {
    if ((message = EvaluatePoint(view, parameters, view.Corner0)) != TMessage::None) return false;
    depths.Include(Depth(view, view.Corner0));
    ++points;
    return true;
  });
}

TWalkEnd PaintSlab(TDraw3D& view, const TRunParameters& parameters, double layer,
                   double slabStep, long long& cellsPainted, TMessage& message) {
  return WalkGrid(view, [&] {
    if ((message = EvaluatePoint(view, parameters, view.Corner0)) != TMessage::None) return false;
    if (!InSlab(view, view.Corner0, layer, slabStep)) return true;
    if ((message = PaintCellAround(view, parameters)) != TMessage::None) return false;
    ++cellsPainted;
    return true;
  });
}

// How many visits a slab walk plans ahead: a block grows to the most while
// the plans hold, and starts again from the fewest when one fails.
constexpr int FewestAhead = 8;
constexpr int MostAhead = TPointsAhead::Capacity;

// MeasureDepths, with the points of the coming visits evaluated ahead as one
// block: no visit moves the point, so the walk alone tells where it goes.
TWalkEnd MeasureDepthsAhead(TDraw3D& view, TPointsAhead& ahead, TDepthRange& depths,
                            long long& points, TMessage& message) {
  const TGrid grid = GridOf(view);
  TGridWalker walker(grid);
  bool walking = true;
  while (walking) {
    ahead.Clear();
    while (walking && !ahead.Full()) {
      ahead.Add(walker.R(), walker.S());
      walking = walker.Step(walker.R(), walker.S());
    }
    ahead.Evaluate();
    for (int i = 0; i < ahead.Size(); ++i) {
      if ((message = ahead.Take(i, view, view.Corner0)) != TMessage::None) return TWalkEnd::Stopped;
      depths.Include(Depth(view, view.Corner0));
      ++points;
    }
  }
  view.R = walker.R();
  view.S = walker.S();
  return walker.End();
}

bool SamePoint(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// PaintSlab, with the first corners of the coming cells evaluated ahead as
// one block. Where the walk goes depends on the values: a cell in the slab
// is gone around, and the four additions of going around need not bring the
// point back. So the block is planned as if no cell were in the slab, and
// where one is and its point moved, the rest of the plan is dropped and the
// walk plans again from where the cell left it.
TWalkEnd PaintSlabAhead(TDraw3D& view, const TRunParameters& parameters, double layer,
                        double slabStep, TPointsAhead& ahead, long long& cellsPainted,
                        TMessage& message) {
  const TGrid grid = GridOf(view);
  TGridWalker walker(grid);
  int lookAhead = FewestAhead;
  bool walking = true;
  while (walking) {
    ahead.Clear();
    for (TGridWalker plan = walker;;) {
      ahead.Add(plan.R(), plan.S());
      if (ahead.Size() == lookAhead || !plan.Step(plan.R(), plan.S())) break;
    }
    ahead.Evaluate();
    // While the plan holds, the walker stands at the planned visit.
    bool planHeld = true;
    for (int i = 0; i < ahead.Size() && planHeld; ++i) {
      if ((message = ahead.Take(i, view, view.Corner0)) != TMessage::None) return TWalkEnd::Stopped;
      if (InSlab(view, view.Corner0, layer, slabStep)) {
        if ((message = PaintCellAround(view, parameters)) != TMessage::None) return TWalkEnd::Stopped;
        ++cellsPainted;
        planHeld = SamePoint(view.R, walker.R()) && SamePoint(view.S, walker.S());
      }
      walking = walker.Step(view.R, view.S);
    }
    lookAhead = planHeld ? std::min(2 * lookAhead, MostAhead) : FewestAhead;
  }
  view.R = walker.R();
  view.S = walker.S();
  return walker.End();
}

}  // namespace

void TRenderer::Layers() {
  if (!PrepareRun()) return;

  // Layers stores no cell, so no store bounds the grid; only the time its
  // walks would take does. A grid whose first walk alone is beyond the
  // limit is refused before anything is evaluated.
  const double gridPoints = EstimateWalkValues(View.R1, View.DR, View.R2) *
                            EstimateWalkValues(View.S1, View.DS, View.S2);
  if (gridPoints > Limits.MaxVisits) {
    Refuse(GridRefusal(gridPoints, Limits));
    return;
  }

  const bool ahead = Evaluation == TPointEvaluation::Ahead;
  TPointsAhead pointsAhead(Parameters);
  TDepthRange depths;
  TMessage message = TMessage::None;
  TWalkEnd end = ahead ? MeasureDepthsAhead(View, pointsAhead, depths, Stats.GridPoints, message)
                       : MeasureDepths(View, Parameters, depths, Stats.GridPoints, message);
  Stats.Walks = 1;
  Stats.DepthMin = depths.Min;
  Stats.DepthMax = depths.Max;
  if (!WalkCompleted(end, message)) return;

  const double slabStep = 2 * View.DR;
  if (depths.Min < depths.Max && !SweepCanEnd(depths.Min, slabStep, depths.Max)) {
    Refuse(SweepRefusal(View.DR));
    return;
  }
  // A surface deep against its r step needs that many slabs, each a walk of
  // the whole grid and a repaint; a sweep beyond the limit is refused before
  // its first slab.
  const double slabs = depths.Min < depths.Max ? std::ceil((depths.Max - depths.Min) / slabStep) : 0.0;
  if (Limits.SweepVisits(slabs, Stats.GridPoints) > Limits.MaxVisits) {
    Refuse(SlabBudgetRefusal(slabs, Stats.GridPoints, Limits));
    return;
  }

  for (double layer = depths.Min; layer < depths.Max; layer = layer + slabStep) {
    end = ahead ? PaintSlabAhead(View, Parameters, layer, slabStep, pointsAhead, Stats.CellsPainted,
                                 message)
                : PaintSlab(View, Parameters, layer, slabStep, Stats.CellsPainted, message);
    ++Stats.Walks;
    if (!WalkCompleted(end, message)) return;
    ++Stats.Slabs;
    Repaint();
  }
  Finish(Parameters.TimeLayer, &THost::ShowLayerTime);
}
