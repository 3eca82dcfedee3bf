#include <cassert>

#include "base/CheckedArithmetic.h"
#include "render/Cells.h"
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

// Stores a cell for every grid point, its corners evaluated as the walk
// goes around it. `n` counts the cells stored.
TWalkEnd Fill(TSurfaceWalk& walk, TDraw3D& view, int& n, TMessage& message) {
  TPoint3D corner0;
  return WalkSurface(walk, view, TVisitShape::Cell, corner0, message, [&] {
    assert(n < CellCapacity && "the cell count admitted a grid larger than the store");
    TCell& cell = Cells[n];
    cell.Corner0 = corner0;
    cell.Key = KeyOf(view, corner0);
    if ((message = walk.GoAround(view, {&cell.Corner1, &cell.Corner2, &cell.Corner3})) !=
        TMessage::None)
      return false;
    ++n;
    return true;
  });
}

}  // namespace

void TRenderer::Sort() {
  if (!PrepareRun()) return;

  // The store is fixed; a grid that does not fit is refused before anything
  // is evaluated, and so is one whose walk would never end.
  const TCellCount count = CountSortCells(View, CellCapacity);
  if (count.End == TWalkEnd::StalledInR || count.End == TWalkEnd::StalledInS) {
    WalkCompleted(count.End, TMessage::None);
    return;
  }
  if (count.Cells > CellCapacity) {
    Refuse(StoreRefusal());
    return;
  }

  PrepareCellStore();
  Walk->Prepare(Parameters);
  TStopwatch phase;
  phase.Start();
  int n = 0;
  TMessage message = TMessage::None;
  const TWalkEnd end = Fill(*Walk, View, n, message);
  Stats.Walks = 1;
  Stats.GridPoints = n;
  if (!WalkCompleted(end, message)) return;

  Stats.FillSeconds = phase.Elapsed();
  phase.Start();
  SortCells(0, n - 1, Workers);
  Stats.SortSeconds = phase.Elapsed();
  phase.Start();
  for (int i = n - 1; i >= 0; --i) {
    PaintCell(View, Cells[i].Corner0, Cells[i].Corner1, Cells[i].Corner2, Cells[i].Corner3);
    ++Stats.CellsPainted;
    if (i % 100 == 0) Repaint();
  }
  Stats.PaintSeconds = phase.Elapsed();
  Finish(Parameters.TimeSort, &THost::ShowSortTime);
}
