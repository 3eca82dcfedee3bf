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
  if (View.Record == nullptr) return;

  // A vector file is made of primitives painted over each other: the cells
  // cut where surfaces pass through each other, in the order the eye needs,
  // work for the file alone and outside the run's time.
  TDepthPieces pieces;
  for (int k = 0; k < n; ++k) depth.AddTo(k, pieces);
  const TPieceOrderEnd end = pieces.Paint([this](const TDepthPiece& piece) { RecordPiece(piece, *View.Record); },
                                          [this](double share) {
                                            Host.ShowProgress(share);
                                            return !Host.StopRequested();
                                          });
  if (end == TPieceOrderEnd::Done) return;
  Stats.Completed = false;
  // The hosts keep a stop asked for: the repaint ends the run on it.
  if (end == TPieceOrderEnd::Stopped) Repaint();
  Refuse(PieceLimitRefusal(DepthPieceLimit));
}
