// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>
#include <vector>

#include "graphics/HiddenLines.h"
#include "render/LineScene.h"
#include "render/Renderer.h"

namespace {

// Draws a piece by the raster's line rule, its ends rounded to pixels as
// FastPixel rounds them; the record gets the unrounded ends. A piece with
// an end beyond 32-bit pixels lies far off the picture, which drops a line
// with an end outside it anyway.
void DrawPiece(TDraw3D& view, const TLinePiece& piece) {
  constexpr double Reach = 2147483647.0;
  if (!(std::fabs(piece.X0) < Reach && std::fabs(piece.Y0) < Reach && std::fabs(piece.X1) < Reach &&
        std::fabs(piece.Y1) < Reach))
    return;
  const TPixelPoint p{static_cast<std::int32_t>(std::lrint(piece.X0)), static_cast<std::int32_t>(std::lrint(piece.Y0))};
  const TPixelPoint q{static_cast<std::int32_t>(std::lrint(piece.X1)), static_cast<std::int32_t>(std::lrint(piece.Y1))};
  view.DrawLine(p, q, EdgeColour, {static_cast<float>(piece.X0), static_cast<float>(piece.Y0)},
                {static_cast<float>(piece.X1), static_cast<float>(piece.Y1)});
}

}  // namespace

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
  for (const TLinePiece& piece : VisiblePieces(GridsLineScene(grids, View.Eye), View)) DrawPiece(View, piece);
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
}
