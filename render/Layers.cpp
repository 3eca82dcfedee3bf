// SPDX-License-Identifier: GPL-3.0-or-later
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "base/CheckedArithmetic.h"
#include "render/Colouring.h"
#include "render/Facet.h"
#include "render/Renderer.h"
#include "render/BlockWalk.h"
#include "render/SlabsAhead.h"
#include "render/Walk.h"

namespace {

// Larger depths are nearer to the eye, since the normal points towards it.
// Unchecked, and for one point or a pair of them, for the screen of a block,
// which checks in its own way.
template <typename TValue>
TValue UncheckedDepth(TPoint3D normal, TValue x, TValue y, TValue z) {
  return normal.x * x + normal.y * y + normal.z * z;
}

double Depth(const TDraw3D& view, TPoint3D point) {
  return CheckedResult(UncheckedDepth(view.Normal, point.x, point.y, point.z));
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

// The screen of a slab walk in blocks: passes over the points of a block
// that InSlab certainly rejects, by its very arithmetic, two points at a
// time in the processor's vector registers. A point whose depth or offset
// is not finite is kept, so that its visit raises the fault as InSlab does.
void PassOverOutsideSlab(TPoint3D normal, double layer, double slabStep, const TPoint3D* points, int count,
                         char* passOver) {
  using TPair = double __attribute__((vector_size(2 * sizeof(double))));
  using TPairBits = std::int64_t __attribute__((vector_size(2 * sizeof(double))));
  constexpr TPairBits AllButSign = {INT64_MAX, INT64_MAX};
  const auto passes = [&](TPair x, TPair y, TPair z) {
    const TPair offset = UncheckedDepth(normal, x, y, z) - layer;
    const TPair distance = std::bit_cast<TPair>(std::bit_cast<TPairBits>(offset) & AllButSign);
    return (distance >= slabStep) & (distance <= std::numeric_limits<double>::max());
  };
  int i = 0;
  for (; i + 1 < count; i += 2) {
    const TPoint3D& a = points[i];
    const TPoint3D& b = points[i + 1];
    const TPairBits pass = passes(TPair{a.x, b.x}, TPair{a.y, b.y}, TPair{a.z, b.z});
    passOver[i] = static_cast<char>(pass[0] & 1);
    passOver[i + 1] = static_cast<char>(pass[1] & 1);
  }
  if (i < count) {
    const TPoint3D& a = points[i];
    passOver[i] = static_cast<char>(passes(TPair{a.x, a.x}, TPair{a.y, a.y}, TPair{a.z, a.z})[0] & 1);
  }
}

// The first walk of a surface: the depth range of the grid points, and the
// range of their colour values on a `coloured` surface.
TWalkEnd MeasureDepths(TSurfaceWalk& walk, TDraw3D& view, TDepthRange& depths, bool coloured, TColouring& colouring,
                       long long& points, TMessage& message) {
  return WalkSurface(walk, view, TVisitShape::Point, coloured, view.Corner0, message, [&] {
    depths.Include(Depth(view, view.Corner0));
    if (coloured) colouring.Include(walk.Colour());
    ++points;
    return true;
  });
}

// A slab walk: finds the cells whose first corner lies in the slab, taking
// the colour value at that corner and going around the cell to evaluate its
// other corners, and hands each to paint(colour) with the corners in the
// view's Corner0 .. Corner3.
template <typename TPaint>
TWalkEnd WalkSlab(TSurfaceWalk& walk, TDraw3D& view, bool coloured, double layer, double slabStep,
                  TMessage& message, TPaint&& paint) {
  const TBlockWalk::TScreen screen = [normal = view.Normal, layer, slabStep](const TPoint3D* points, int count,
                                                                             char* passOver) {
    PassOverOutsideSlab(normal, layer, slabStep, points, count, passOver);
  };
  return WalkSurfaceScreened(walk, view, screen, view.Corner0, message, [&] {
    if (!InSlab(view, view.Corner0, layer, slabStep)) return true;
    double colour = 0.0;
    if (coloured && (message = walk.ColourAt(view, colour)) != TMessage::None) return false;
    if ((message = walk.GoAround(view, {&view.Corner1, &view.Corner2, &view.Corner3})) !=
        TMessage::None)
      return false;
    paint(colour);
    return true;
  });
}

void PaintSlabCell(TDraw3D& view, const TPoint3D (&corners)[4], const TSceneColours& colours, std::size_t surface,
                   double colour, long long& cellsPainted) {
  PaintCell(view, corners[0], corners[1], corners[2], corners[3], colours.Colours(surface, colour));
  ++cellsPainted;
}

// A slab walk over one surface that paints each cell as it comes to it.
TWalkEnd PaintSlab(TSurfaceWalk& walk, TDraw3D& view, const TSceneColours& colours, std::size_t surface,
                   double layer, double slabStep, long long& cellsPainted, TMessage& message) {
  return WalkSlab(walk, view, colours.Coloured(surface), layer, slabStep, message, [&](double colour) {
    PaintSlabCell(view, {view.Corner0, view.Corner1, view.Corner2, view.Corner3}, colours, surface, colour,
                  cellsPainted);
  });
}

// What a thread's slab walks take of each surface: its walk, prepared for
// its formulas, its grid, and whether it is coloured.
struct TSlabSurface {
  TSurfaceWalk* Walk = nullptr;
  TGrid Grid;
  bool Coloured = false;
};

// The slab walks over the surfaces in turn, collecting their cells for
// painting later, in a view of its own (CollectingView). The walks end at
// the first surface whose walk fails; whatever it raises is kept in the
// slab.
void CollectSlab(const std::vector<TSlabSurface>& surfaces, TDraw3D& view, double layer, double slabStep,
                 TSlab& slab) {
  slab.Cells.clear();
  slab.End = TWalkEnd::Completed;
  slab.Message = TMessage::None;
  slab.Raised = nullptr;
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    const TSlabSurface& surface = surfaces[i];
    SetGrid(view, surface.Grid);
    slab.Surface = i;
    try {
      slab.End = WalkSlab(*surface.Walk, view, surface.Coloured, layer, slabStep, slab.Message, [&](double colour) {
        slab.Cells.push_back({{view.Corner0, view.Corner1, view.Corner2, view.Corner3}, colour, view.R, view.S, i});
      });
    } catch (...) {
      slab.Raised = std::current_exception();
    }
    slab.Formula = surface.Walk->FailedFormula();
    slab.EndR = view.R;
    slab.EndS = view.S;
    if (slab.Failed()) return;
  }
}

// What a slab walk reads of the run's view, the normal, without the
// picture: each collecting thread walks a copy of its own, so that none
// writes the run's view.
TDraw3D CollectingView(const TDraw3D& view) {
  TDraw3D own;
  own.Normal = view.Normal;
  return own;
}

// The slabs collected ahead and not yet painted, for each thread.
constexpr int SlabsPerThread = 2;

}  // namespace

void TRenderer::Layers() {
  if (!PrepareRun(TRunKind::Layers)) return;

  // Layers stores no cell, so no store bounds the grid; only the time its
  // walks would take does. Grids whose first walks alone are beyond the
  // limit together are refused before anything is evaluated.
  double gridPoints = 0.0;
  for (const TGrid& grid : SurfaceGrids) gridPoints += EstimateGridPoints(grid);
  if (gridPoints > Limits.MaxVisits) {
    Refuse(GridRefusal(gridPoints, Limits));
    return;
  }

  TDepthRange depths;
  TSceneColours colours = SceneColours();
  for (std::size_t i = 0; i < SurfaceGrids.size(); ++i) {
    UseSurface(i);
    TMessage message = TMessage::None;
    const TWalkEnd end =
        MeasureDepths(*Walk, View, depths, colours.Coloured(i), colours.Colouring(), Stats.GridPoints, message);
    ++Stats.Walks;
    Stats.DepthMin = depths.Min;
    Stats.DepthMax = depths.Max;
    if (!WalkCompleted(end, message)) return;
  }
  colours.Colouring().RecordRange(Stats);

  // The slabs are as deep as two r steps of the surface whose r steps are
  // the smallest, so that no surface's cells are taken in fewer slabs than
  // a run of it alone takes them in.
  std::size_t finest = 0;
  for (std::size_t i = 1; i < SurfaceGrids.size(); ++i)
    if (SurfaceGrids[i].DR < SurfaceGrids[finest].DR) finest = i;
  SelectSurface(finest);
  SweepStep = 2 * View.DR;
  if (depths.Min < depths.Max && !SweepCanEnd(depths.Min, SweepStep, depths.Max)) {
    Refuse(OfSurface(finest, SurfaceGrids.size(), SweepRefusal(View.DR)));
    return;
  }
  // A surface deep against its r step needs that many slabs, each a walk of
  // every grid and a repaint; a sweep beyond the limit is refused before
  // its first slab.
  const double slabs = depths.Min < depths.Max ? std::ceil((depths.Max - depths.Min) / SweepStep) : 0.0;
  if (Limits.SweepVisits(slabs, Stats.GridPoints) > Limits.MaxVisits) {
    Refuse(SlabBudgetRefusal(slabs, Stats.GridPoints, Limits));
    return;
  }

  // The slab walks are independent of each other; only their painting
  // keeps their order. Where the grids are worth splitting, the workers
  // collect the slabs ahead while this thread paints them.
  const bool sideBySide =
      Workers.Count() > 1 && Walk == &BlockWalk && Stats.GridPoints >= Workers.Grain().Points;
  if (!(sideBySide ? SweepAhead(colours, depths.Min, depths.Max, SweepStep)
                   : SweepInOrder(colours, depths.Min, depths.Max, SweepStep)))
    return;
  Finish(Parameters.TimeLayer, &THost::ShowLayerTime);
}

bool TRenderer::SweepInOrder(const TSceneColours& colours, double first, double last, double step) {
  for (double layer = first; layer < last; layer = layer + step) {
    for (std::size_t i = 0; i < SurfaceGrids.size(); ++i) {
      UseSurface(i);
      TMessage message = TMessage::None;
      const TWalkEnd end = PaintSlab(*Walk, View, colours, i, layer, step, Stats.CellsPainted, message);
      ++Stats.Walks;
      if (!WalkCompleted(end, message)) return false;
    }
    ++Stats.Slabs;
    Repaint();
  }
  return true;
}

bool TRenderer::SweepAhead(const TSceneColours& colours, double first, double last, double step) {
  // Every thread walks each surface with a walk of its own, the run's walk
  // taking this thread's first surface; they are made here, where a
  // failure to make one ends the run as any failure of this thread does.
  UseSurface(0);
  std::vector<std::unique_ptr<TBlockWalk>> ownWalks;
  const auto surfacesOf = [&](bool lead) {
    std::vector<TSlabSurface> surfaces;
    for (std::size_t i = 0; i < SurfaceGrids.size(); ++i) {
      TSurfaceWalk* walk = Walk;
      if (!lead || i > 0) {
        ownWalks.push_back(std::make_unique<TBlockWalk>(Workers));
        ownWalks.back()->Prepare(SurfaceParameters(i));
        walk = ownWalks.back().get();
      }
      surfaces.push_back({walk, SurfaceGrids[i], colours.Coloured(i)});
    }
    return surfaces;
  };
  const std::vector<TSlabSurface> leadSurfaces = surfacesOf(true);
  std::vector<std::vector<TSlabSurface>> helperSurfaces;
  for (int i = 1; i < Workers.Count(); ++i) helperSurfaces.push_back(surfacesOf(false));
  const TDraw3D walkView = CollectingView(View);
  TSlabsAhead slabs(first, last, step, SlabsPerThread * Workers.Count());
  bool completed = false;
  std::exception_ptr raised;
  Workers.Alongside(
      [&] {
        TDraw3D view = walkView;
        try {
          completed = PaintAhead(
              slabs, [&](double layer, TSlab& slab) { CollectSlab(leadSurfaces, view, layer, step, slab); },
              colours);
        } catch (...) {
          raised = std::current_exception();
        }
        slabs.Stop();
      },
      [&](int helper) {
        TDraw3D view = walkView;
        const std::vector<TSlabSurface>& surfaces = helperSurfaces[static_cast<std::size_t>(helper)];
        slabs.Help([&](double layer, TSlab& slab) { CollectSlab(surfaces, view, layer, step, slab); });
      });
  if (raised) std::rethrow_exception(raised);
  return completed;
}

bool TRenderer::PaintAhead(TSlabsAhead& slabs, const TSlabsAhead::TCollect& collect,
                           const TSceneColours& colours) {
  while (const TSlab* slab = slabs.Next(collect)) {
    // Each cell is painted with the point where its walk left it, as a
    // fault in the painting reports it.
    for (const TSlabCell& cell : slab->Cells) {
      View.R = cell.R;
      View.S = cell.S;
      PaintSlabCell(View, cell.Corners, colours, cell.Surface, cell.Colour, Stats.CellsPainted);
    }
    View.R = slab->EndR;
    View.S = slab->EndS;
    SelectSurface(slab->Surface);
    if (slab->Raised) std::rethrow_exception(slab->Raised);
    Stats.Walks += static_cast<long long>(slab->Surface) + 1;
    if (!WalkCompleted(slab->End, slab->Message, slab->Formula)) return false;
    ++Stats.Slabs;
    slabs.Painted();
    Repaint();
  }
  return true;
}
