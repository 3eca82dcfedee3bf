// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/HiddenLines.h"
#include "render/LineScene.h"
#include "render/Renderer.h"

TRunOutcome TRenderer::RunLines(const TRunRequest& request) {
  // The grid is evaluated, and the view prepared, as for a mesh; its
  // failures are the run's.
  TSurfaceGrid grid;
  const TRunOutcome evaluated = EvaluateGrid(request, grid);
  if (evaluated.Kind != TOutcomeKind::Completed) return evaluated;
  Outcome = {};
  const TRunOutcome failure = ReportFailures(Host, [&] { Lines(grid); });
  return failure.Kind != TOutcomeKind::Completed ? failure : Outcome;
}

void TRenderer::Lines(const TSurfaceGrid& grid) {
  Stats.Completed = false;
  // Each piece is visible by its making; a vector file need not find out
  // again which are.
  if (View.Record != nullptr) View.Record->AllVisible = true;
  for (const TLinePiece& piece : VisiblePieces(GridLineScene(grid, View.Eye), View))
    DrawPiece(View, piece, EdgeColour);
  Stats.CellsPainted = DrawnCells(grid);
  Host.RepaintImage();
  // The cells at a point where a formula fails are left out; the drawing
  // is then only a part of the surface, and the run says so.
  if (grid.FailedPoints > 0) {
    Refuse("The surface " + HolesText(grid) + ".");
    return;
  }
  Stats.Seconds = Stopwatch.Elapsed();
  Stats.Completed = true;
  if (Request.Levels) DrawLevels(grid);
}
