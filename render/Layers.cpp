// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "base/CheckedArithmetic.h"
#include "render/Colouring.h"
#include "render/Facet.h"
#include "render/Renderer.h"
#include "render/BlockWalk.h"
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

// The first walk: the depth range of the grid points, and the range of
// their colour values.
TWalkEnd MeasureDepths(TSurfaceWalk& walk, TDraw3D& view, TDepthRange& depths, TColouring& colouring,
                       long long& points, TMessage& message) {
  return WalkSurface(walk, view, TVisitShape::Point, colouring.On(), view.Corner0, message, [&] {
    depths.Include(Depth(view, view.Corner0));
    if (colouring.On()) colouring.Include(walk.Colour());
    ++points;
    return true;
  });
}

// A slab walk: paints the cells whose first corner lies in the slab, taking
// the colour value at that corner and going around the cell to evaluate its
// other corners.
TWalkEnd PaintSlab(TSurfaceWalk& walk, TDraw3D& view, const TColouring& colouring, double layer,
                   double slabStep, long long& cellsPainted, TMessage& message) {
  return WalkSurface(walk, view, TVisitShape::Point, false, view.Corner0, message, [&] {
    if (!InSlab(view, view.Corner0, layer, slabStep)) return true;
    double colour = 0.0;
    if (colouring.On() && (message = walk.ColourAt(view, colour)) != TMessage::None) return false;
    if ((message = walk.GoAround(view, {&view.Corner1, &view.Corner2, &view.Corner3})) !=
        TMessage::None)
      return false;
    PaintCell(view, view.Corner0, view.Corner1, view.Corner2, view.Corner3,
              colouring.On() ? colouring.Colours(colour) : TFacetColours{});
    ++cellsPainted;
    return true;
  });
}

}  // namespace

void TRenderer::Layers() {
  if (!PrepareRun()) return;

  // Layers stores no cell, so no store bounds the grid; only the time its
  // walks would take does. A grid whose first walk alone is beyond the
  // limit is refused before anything is evaluated.
  const double gridPoints = EstimateGridPoints(GridOf(View));
  if (gridPoints > Limits.MaxVisits) {
    Refuse(GridRefusal(gridPoints, Limits));
    return;
  }

  Walk->Prepare(Parameters);
  TDepthRange depths;
  TMessage message = TMessage::None;
  TColouring colouring(Parameters);
  TWalkEnd end = MeasureDepths(*Walk, View, depths, colouring, Stats.GridPoints, message);
  Stats.Walks = 1;
  Stats.DepthMin = depths.Min;
  Stats.DepthMax = depths.Max;
  if (!WalkCompleted(end, message)) return;
  colouring.RecordRange(Stats);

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
    end = PaintSlab(*Walk, View, colouring, layer, slabStep, Stats.CellsPainted, message);
    ++Stats.Walks;
    if (!WalkCompleted(end, message)) return;
    ++Stats.Slabs;
    Repaint();
  }
  Finish(Parameters.TimeLayer, &THost::ShowLayerTime);
}
