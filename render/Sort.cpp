// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Cells.h"
#include "render/Colouring.h"
#include "render/Facet.h"
#include "render/Renderer.h"
#include "render/SurfacePaint.h"

namespace {

// How many places ahead of the painting the cells are fetched: the sorted
// order jumps about the store, and a cell spans two cache lines.
constexpr int FetchAhead = 8;

void Prefetch(const TCellStore& store, int i) {
  const char* const cell = reinterpret_cast<const char*>(&store.Cell[store.Order[i]]);
  __builtin_prefetch(cell);
  __builtin_prefetch(cell + sizeof(TCell) - 1);
}

}  // namespace

void TRenderer::Sort() {
  TSceneColours colours;
  int n = 0;
  if (!StoreCells(colours, n)) return;
  TCellStore& store = CellMemory.Store();

  TStopwatch phase;
  phase.Start();
  SortCells(store, 0, n - 1, Workers);
  Stats.SortSeconds = phase.Elapsed();
  phase.Start();
  // The cells from the farthest to the nearest: Order[i] is the cell with
  // the i-th smallest key.
  for (int i = n - 1; i >= 0; --i) {
    if (i >= FetchAhead) Prefetch(store, i - FetchAhead);
    const int k = store.Order[i];
    const TCell& cell = store.Cell[k];
    PaintCell(View, cell.Corner0, cell.Corner1, cell.Corner2, cell.Corner3, colours.CellColours(store, k));
    ++Stats.CellsPainted;
    if (i % 100 == 0) Repaint();
  }
  Stats.PaintSeconds = phase.Elapsed();
  Finish(Parameters.TimeSort, &THost::ShowSortTime);
}
