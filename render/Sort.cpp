// SPDX-License-Identifier: GPL-3.0-or-later
#include <cassert>

#include "base/CheckedArithmetic.h"
#include "render/Cells.h"
#include "render/Colouring.h"
#include "render/Facet.h"
#include "render/Renderer.h"
#include "render/BlockWalk.h"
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
// point and its corners evaluated as the walk goes around it. `n` counts
// the cells stored.
TWalkEnd Fill(TSurfaceWalk& walk, TDraw3D& view, TColouring& colouring, int& n, TMessage& message) {
  TPoint3D corner0;
  return WalkSurface(walk, view, TVisitShape::Cell, colouring.On(), corner0, message, [&] {
    assert(n < CellCapacity && "the cell count admitted a grid larger than the store");
    TCell& cell = Cells.Cell[n];
    cell.Corner0 = corner0;
    Cells.Keys[n] = KeyOf(view, corner0);
    Cells.Order[n] = n;
    if (colouring.On()) {
      Cells.Colours[n] = walk.Colour();
      colouring.Include(Cells.Colours[n]);
    }
    if ((message = walk.GoAround(view, {&cell.Corner1, &cell.Corner2, &cell.Corner3})) !=
        TMessage::None)
      return false;
    ++n;
    return true;
  });
}

// How many places ahead of the painting the cells are fetched: the sorted
// order jumps about the store, and a cell spans two cache lines.
constexpr int FetchAhead = 8;

void Prefetch(int i) {
  const char* const cell = reinterpret_cast<const char*>(&Cells.Cell[Cells.Order[i]]);
  __builtin_prefetch(cell);
  __builtin_prefetch(cell + sizeof(TCell) - 1);
}

}  // namespace

void TRenderer::Sort() {
  if (!PrepareRun(TRunKind::Sort)) return;

  // The store is fixed; a grid that does not fit is refused before anything
  // is evaluated, and so is one whose walk would never end.
  long long cells = 0;
  if (!AdmitCells(CellCapacity, StoreRefusal, cells)) return;

  TColouring colouring(Parameters);
  Walk->Prepare(Parameters);
  TStopwatch phase;
  phase.Start();
  int n = 0;
  TMessage message = TMessage::None;
  const TWalkEnd end = Fill(*Walk, View, colouring, n, message);
  Stats.Walks = 1;
  Stats.GridPoints = n;
  if (!WalkCompleted(end, message)) return;
  colouring.RecordRange(Stats);

  Stats.FillSeconds = phase.Elapsed();
  phase.Start();
  SortCells(0, n - 1, Workers);
  Stats.SortSeconds = phase.Elapsed();
  phase.Start();
  // The cells from the farthest to the nearest: Order[i] is the cell with
  // the i-th smallest key.
  for (int i = n - 1; i >= 0; --i) {
    if (i >= FetchAhead) Prefetch(i - FetchAhead);
    const int k = Cells.Order[i];
    const TCell& cell = Cells.Cell[k];
    PaintCell(View, cell.Corner0, cell.Corner1, cell.Corner2, cell.Corner3,
              colouring.On() ? colouring.Colours(Cells.Colours[k]) : TFacetColours{});
    ++Stats.CellsPainted;
    if (i % 100 == 0) Repaint();
  }
  Stats.PaintSeconds = phase.Elapsed();
  Finish(Parameters.TimeSort, &THost::ShowSortTime);
}
