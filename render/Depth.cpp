// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SurfacePaint.h"
#include "render/DepthCells.h"
#include "render/Renderer.h"

void TRenderer::Depth() {
  TSceneColours colours;
  int n = 0;
  if (!StoreCells(colours, n)) return;

  TStopwatch phase;
  phase.Start();
  // The cells in the order of the walks: the picture is the same in any,
  // and so the same whatever the order of the scene's surfaces.
  TCellDepth depth(View, CellMemory.Store(), colours, TDepthChoice::Nearest);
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
