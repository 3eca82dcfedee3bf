// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Colouring.h"
#include "render/DepthCells.h"
#include "render/Renderer.h"

void TRenderer::Depth() {
  TColouring colouring(Parameters);
  int n = 0;
  if (!StoreCells(colouring, n)) return;

  TStopwatch phase;
  phase.Start();
  // The cells in the order of the walk: the picture is the same in any.
  TCellDepth depth(View, CellMemory.Store(), colouring, TDepthChoice::Nearest);
  for (int k = 0; k < n; ++k) depth.Measure(k);
  for (int k = 0; k < n; ++k) {
    depth.Paint(k);
    ++Stats.CellsPainted;
    // As often as Sort, the last repaint after the last cell.
    if ((n - 1 - k) % 100 == 0) Repaint();
  }
  Stats.PaintSeconds = phase.Elapsed();
  Stats.PixelsTested = depth.Raster().Tested();
  Stats.PixelsWritten = depth.Raster().Written();
  double seconds = 0.0;
  Finish(seconds, &THost::ShowDepthTime);
}
