#include <cmath>

#include "base/CheckedArithmetic.h"
#include "render/Facet.h"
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

}  // namespace

void TRenderer::Layers() {
  if (!PrepareRun()) return;

  // Layers stores no cell, so no store bounds the grid; only the time its
  // walks would take does. A grid whose first walk alone is beyond the
  // limit is refused before anything is evaluated.
  const double gridPoints = EstimateWalkValues(View.R1, View.DR, View.R2) *
                            EstimateWalkValues(View.S1, View.DS, View.S2);
  if (gridPoints > Limits.MaxVisits) {
    Refuse(GridRefusal(gridPoints));
    return;
  }

  double depthMin = 1e10;
  double depthMax = -1e10;
  TMessage message = TMessage::None;
  TWalkEnd end = WalkGrid(View, [&] {
    if ((message = EvaluatePoint(View, Parameters, View.Corner0)) != TMessage::None) return false;
    const double depth = Depth(View, View.Corner0);
    if (depth < depthMin) depthMin = depth;
    if (depth > depthMax) depthMax = depth;
    ++Stats.GridPoints;
    return true;
  });
  Stats.Walks = 1;
  Stats.DepthMin = depthMin;
  Stats.DepthMax = depthMax;
  if (!WalkCompleted(end, message)) return;

  const double slabStep = 2 * View.DR;
  if (depthMin < depthMax && !SweepCanEnd(depthMin, slabStep, depthMax)) {
    Refuse(SweepRefusal(View.DR));
    return;
  }
  // A surface deep against its r step needs that many slabs, each a walk of
  // the whole grid and a repaint; a sweep beyond the limit is refused before
  // its first slab.
  const double slabs = depthMin < depthMax ? std::ceil((depthMax - depthMin) / slabStep) : 0.0;
  const double gridWalk = static_cast<double>(Stats.GridPoints) + Limits.RepaintVisits;
  if (slabs * gridWalk > Limits.MaxVisits) {
    Refuse(SlabBudgetRefusal(slabs, Stats.GridPoints));
    return;
  }

  // Each slab takes the cells whose first corner lies strictly within two r
  // steps of its level; levels are two steps apart, so most cells are painted
  // in two consecutive slabs, the nearer paint covering the farther.
  for (double layer = depthMin; layer < depthMax; layer = layer + slabStep) {
    end = WalkGrid(View, [&] {
      if ((message = EvaluatePoint(View, Parameters, View.Corner0)) != TMessage::None) return false;
      const double offset = CheckedResult(Depth(View, View.Corner0) - layer);
      if (!(slabStep > std::fabs(offset))) return true;
      TPoint3D* const corners[] = {&View.Corner0, &View.Corner1, &View.Corner2, &View.Corner3};
      if (!GoAroundCell(View.R, View.S, View.DR, View.DS, [&](int corner) {
            return (message = EvaluatePoint(View, Parameters, *corners[corner])) == TMessage::None;
          }))
        return false;
      PaintCell(View, View.Corner0, View.Corner1, View.Corner2, View.Corner3);
      ++Stats.CellsPainted;
      return true;
    });
    ++Stats.Walks;
    if (!WalkCompleted(end, message)) return;
    ++Stats.Slabs;
    Repaint();
  }
  Finish(Parameters.TimeLayer, &THost::ShowLayerTime);
}
