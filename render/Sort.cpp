#include <cassert>

#include "base/CheckedArithmetic.h"
#include "render/Cells.h"
#include "render/Facet.h"
#include "render/PointsAhead.h"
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

// Stores a cell for every grid point, evaluating its corners as the walk
// goes around it. `n` counts the cells stored.
TWalkEnd Fill(TDraw3D& view, const TRunParameters& parameters, int& n, TMessage& message) {
  return WalkGrid(view, [&] {
    assert(n < CellCapacity && "the cell count admitted a grid larger than the store");
    TCell& cell = Cells[n];
    if ((message = EvaluatePoint(view, parameters, cell.Corner0)) != TMessage::None) return false;
    cell.Key = KeyOf(view, cell.Corner0);
    TPoint3D* const corners[] = {&cell.Corner0, &cell.Corner1, &cell.Corner2, &cell.Corner3};
    if (!GoAroundCell(view.R, view.S, view.DR, view.DS, [&](int corner) {
          return (message = EvaluatePoint(view, parameters, *corners[corner])) == TMessage::None;
        }))
      return false;
    ++n;
    return true;
  });
}

// The cells evaluated per block, four corners each.
constexpr int CellsAhead = TPointsAhead::Capacity / 4;

// The same cells, the same messages and faults at the same point, with the
// corners of the coming cells evaluated ahead as one block: the walk goes
// around every cell, so where it goes does not depend on the values.
TWalkEnd FillAhead(TDraw3D& view, const TRunParameters& parameters, int& n, TMessage& message) {
  const TGrid grid = GridOf(view);
  TGridWalker walker(grid);
  TPointsAhead ahead(parameters);
  bool walking = true;
  while (walking) {
    ahead.Clear();
    int cells = 0;
    for (; walking && cells < CellsAhead; ++cells) {
      double r = walker.R();
      double s = walker.S();
      ahead.Add(r, s);
      GoAroundCell(r, s, grid.DR, grid.DS, [&](int) {
        ahead.Add(r, s);
        return true;
      });
      walking = walker.Step(r, s);
    }
    ahead.Evaluate();
    for (int i = 0; i < cells; ++i) {
      assert(n < CellCapacity && "the cell count admitted a grid larger than the store");
      TCell& cell = Cells[n];
      if ((message = ahead.Take(4 * i, view, cell.Corner0)) != TMessage::None) return TWalkEnd::Stopped;
      cell.Key = KeyOf(view, cell.Corner0);
      TPoint3D* const corners[] = {&cell.Corner1, &cell.Corner2, &cell.Corner3};
      for (int corner = 0; corner < 3; ++corner) {
        if ((message = ahead.Take(4 * i + 1 + corner, view, *corners[corner])) != TMessage::None)
          return TWalkEnd::Stopped;
      }
      ++n;
    }
  }
  view.R = walker.R();
  view.S = walker.S();
  return walker.End();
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
  TStopwatch phase;
  phase.Start();
  int n = 0;
  TMessage message = TMessage::None;
  const TWalkEnd end = Evaluation == TPointEvaluation::Ahead ? FillAhead(View, Parameters, n, message)
                                                              : Fill(View, Parameters, n, message);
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
