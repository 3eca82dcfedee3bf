// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "graphics/HiddenLines.h"
#include "render/LineScene.h"
#include "render/Renderer.h"

TRunOutcome TRenderer::RunLines() {
  // The grids are evaluated, and the view prepared, as for a mesh; their
  // failures are the run's.
  std::vector<TSurfaceGrid> grids;
  const TRunOutcome evaluated = EvaluateGrids(grids);
  if (evaluated.Kind != TOutcomeKind::Completed) return evaluated;
  Outcome = {};
  const TRunOutcome failure = ReportFailures(Host, [&] { Lines(grids); });
  return failure.Kind != TOutcomeKind::Completed ? failure : Outcome;
}

void TRenderer::Lines(const std::vector<TSurfaceGrid>& grids) {
  Stats.Completed = false;
  // Each piece is visible by its making; a vector file need not find out
  // again which are.
  if (View.Record != nullptr) View.Record->AllVisible = true;
  for (const TLinePiece& piece : VisiblePieces(GridsLineScene(grids, View.Eye), View))
    DrawPiece(View, piece, EdgeColour);
  Stats.CellsPainted = 0;
  for (const TSurfaceGrid& grid : grids) Stats.CellsPainted += DrawnCells(grid);
  Host.RepaintImage();
  // The cells at a point where a formula fails are left out; the drawing
  // is then only a part of the scene, and the run says so, of the first
  // surface with holes.
  for (std::size_t i = 0; i < grids.size(); ++i) {
    if (grids[i].FailedPoints == 0) continue;
    const std::string holes = "The surface " + HolesText(grids[i]) + ".";
    Refuse(OfSurface(i, grids.size(), holes));
    return;
  }
  Stats.Seconds = Stopwatch.Elapsed();
  Stats.Completed = true;
  if (Request.Levels) DrawLevels(grids);
}
