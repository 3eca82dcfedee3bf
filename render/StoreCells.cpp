// SPDX-License-Identifier: GPL-3.0-or-later
#include <cassert>

#include "base/CheckedArithmetic.h"
#include "render/BlockWalk.h"
#include "render/Cells.h"
#include "render/Colouring.h"
#include "render/Renderer.h"
#include "render/Walk.h"

namespace {

// The squared distance of a cell's first corner from the eye.
double KeyOf(const TDraw3D& view, TPoint3D corner0) {
  const double dx = view.Eye.x - corner0.x;
  const double dy = view.Eye.y - corner0.y;
  const double dz = view.Eye.z - corner0.z;
  return CheckedResult(dx * dx + dy * dy + dz * dz);
}

// Stores a cell for every grid point, its colour value taken at the grid
// point on a `coloured` surface and its corners evaluated as the walk goes
// around it. `n` counts the cells stored.
TWalkEnd Fill(TCellStore& store, TSurfaceWalk& walk, TDraw3D& view, bool coloured, TColouring& colouring, int& n,
              TMessage& message) {
  TPoint3D corner0;
  return WalkSurface(walk, view, TVisitShape::Cell, coloured, corner0, message, [&] {
    assert(n < CellCapacity && "the cell count admitted a grid larger than the store");
    TCell& cell = store.Cell[n];
    cell.Corner0 = corner0;
    store.Keys[n] = KeyOf(view, corner0);
    store.Order[n] = n;
    if (coloured) {
      store.Colours[n] = walk.Colour();
      colouring.Include(store.Colours[n]);
    }
    if ((message = walk.GoAround(view, {&cell.Corner1, &cell.Corner2, &cell.Corner3})) !=
        TMessage::None)
      return false;
    ++n;
    return true;
  });
}

}  // namespace

bool TRenderer::StoreCells(TSceneColours& colours, int& n) {
  if (!PrepareRun(TRunKind::Sort)) return false;
  // The request's colour formulas are known once the run has read them.
  colours = SceneColours();

  // The store is fixed; a scene whose grids do not fit is refused before
  // anything is evaluated, and so is one whose walk would never end.
  long long cells = 0;
  for (std::size_t i = 0; i < SurfaceGrids.size(); ++i) {
    SelectSurface(i);
    if (!AdmitCells(CellCapacity, SurfaceGrids.size() == 1 ? StoreRefusal : SceneStoreRefusal, cells)) return false;
  }

  // The cells of all the surfaces in one store, surface after surface.
  TCellStore& store = CellMemory.Store();
  TStopwatch phase;
  phase.Start();
  n = 0;
  for (std::size_t i = 0; i < SurfaceGrids.size(); ++i) {
    UseSurface(i);
    colours.AddCells(n);
    TMessage message = TMessage::None;
    const TWalkEnd end = Fill(store, *Walk, View, colours.Coloured(i), colours.Colouring(), n, message);
    ++Stats.Walks;
    Stats.GridPoints = n;
    if (!WalkCompleted(end, message)) return false;
  }
  colours.Colouring().RecordRange(Stats);
  Stats.FillSeconds = phase.Elapsed();
  return true;
}
