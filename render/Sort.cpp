#include <cassert>

#include "base/CheckedArithmetic.h"
#include "render/Cells.h"
#include "render/Facet.h"
#include "render/Renderer.h"
#include "render/Walk.h"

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
  TStopwatch phase;
  phase.Start();
  int n = 0;
  TMessage message = TMessage::None;
  const TWalkEnd end = WalkGrid(View, [&] {
    assert(n < CellCapacity && "the cell count admitted a grid larger than the store");
    TCell& cell = Cells[n];
    if ((message = EvaluatePoint(View, Parameters, cell.Corner0)) != TMessage::None) return false;
    const double dx = View.Eye.x - cell.Corner0.x;
    const double dy = View.Eye.y - cell.Corner0.y;
    const double dz = View.Eye.z - cell.Corner0.z;
    cell.Key = CheckedResult(dx * dx + dy * dy + dz * dz);
    TPoint3D* const corners[] = {&cell.Corner0, &cell.Corner1, &cell.Corner2, &cell.Corner3};
    if (!GoAroundCell(View.R, View.S, View.DR, View.DS, [&](int corner) {
          return (message = EvaluatePoint(View, Parameters, *corners[corner])) == TMessage::None;
        }))
      return false;
    ++n;
    return true;
  });
  Stats.Walks = 1;
  Stats.GridPoints = n;
  if (!WalkCompleted(end, message)) return;

  Stats.FillSeconds = phase.Elapsed();
  phase.Start();
  SortCells(0, n - 1);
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
