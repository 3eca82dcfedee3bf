// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LevelLines.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "expr/EvaluateBlock.h"
#include "expr/Compile.h"
#include "graphics/LevelCrossing.h"
#include "graphics/LevelScene.h"
#include "render/LineScene.h"
#include "render/Renderer.h"

namespace {

// The values a walk from `first` by `step` visits up to `last`, added up
// step by step as the walk adds them, and one step more.
std::vector<double> WalkValues(double first, double step, double last) {
  // The values are summed one step at a time, as the walk sums them, so rounding matches the
  // walk's. For example, first 0, step 0.5 and last 1 give 0, 0.5, 1 and then 1.5.
  std::vector<double> values{first};
  // The loop ends when a value passes `last` or when adding the step no longer increases it. That
  // second test covers a step that is zero, negative, NaN or lost in rounding, which would
  // otherwise loop forever.
  for (double next = first + step; next <= last && next > values.back(); next += step) values.push_back(next);
  // One step past the last value, where the last cells end, so that every value before it starts a
  // cell.
  values.push_back(values.back() + step);
  return values;
}

}  // namespace

// The points are laid out with r as the row and s as the column: r outer, s inner, so the point at
// row i and column j has number i * Columns + j. Each point starts unevaluated and not valid.
TSurfaceGrid PaintedCellGrid(const TDraw3D& view) {
  const std::vector<double> r = WalkValues(view.R1, view.DR, view.R2);
  const std::vector<double> s = WalkValues(view.S1, view.DS, view.S2);
  TSurfaceGrid grid;
  grid.Rows = static_cast<int>(r.size());
  grid.Columns = static_cast<int>(s.size());
  grid.Points.reserve(r.size() * s.size());
  for (const double rValue : r)
    for (const double sValue : s) grid.Points.push_back({rValue, sValue, {}, false});
  return grid;
}

// The valid points' r and s values are gathered into parallel arrays, together with their indices
// in the grid. All of them go to the block evaluator in one call, and the results are then
// scattered back to the grid indices.
std::optional<std::vector<double>> LevelValues(const TPostfix& code, const TFormulaVariables& variables,
                                               const TSurfaceGrid& grid, TMessage& message) {
  std::vector<double> r;
  std::vector<double> s;
  std::vector<std::size_t> valid;
  for (std::size_t i = 0; i < grid.Points.size(); ++i) {
    if (!grid.Points[i].Valid) continue;
    r.push_back(grid.Points[i].R);
    s.push_back(grid.Points[i].S);
    valid.push_back(i);
  }
  std::vector<double> results(valid.size());
  TBlockEvaluator evaluator(code);
  const TBlockOutcome outcome =
      evaluator.Evaluate(variables, r.data(), s.data(), static_cast<int>(valid.size()), results.data());
  // Fewer completed lanes than valid points means a lane failed. The message is cleared before
  // ReportLaneFailure sets it from that failure.
  if (outcome.Completed < static_cast<int>(valid.size())) {
    message = TMessage::None;
    ReportLaneFailure(outcome.Failure, message);
    return std::nullopt;
  }
  // Points that are not valid keep NaN, which ChosenLevels skips and which keeps every value at
  // its point's index.
  std::vector<double> values(grid.Points.size(), std::numeric_limits<double>::quiet_NaN());
  for (std::size_t k = 0; k < valid.size(); ++k) values[valid[k]] = results[k];
  return values;
}

// With a count of 0, the given levels are returned as they are and the values are not read.
std::vector<double> ChosenLevels(const std::vector<double>& values, int count, const std::vector<double>& given) {
  if (count == 0) return given;
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  for (const double value : values) {
    // NaN entries, the points that are not valid, and infinities are left out of the range.
    if (!std::isfinite(value)) continue;
    low = std::min(low, value);
    high = std::max(high, value);
  }
  return EvenLevels(low, high, count);
}

// This only runs after a completed painting run that asked for levels; otherwise the painted
// outcome passes through unchanged.
TRunOutcome TRenderer::RunLevels(const TRunOutcome& painted) {
  if (painted.Kind != TOutcomeKind::Completed || !Request.Levels) return painted;
  Outcome = {};
  const TRunOutcome failure = ReportFailures(Host, [&] {
    // The cells each surface's walk painted, weighed together against the
    // limit.
    std::vector<TSurfaceGrid> grids;
    long long points = 0;
    for (std::size_t i = 0; i < SurfaceGrids.size(); ++i) {
      SelectSurface(i);
      grids.push_back(PaintedCellGrid(View));
      points += static_cast<long long>(grids.back().Points.size());
      // The total is checked after each surface is added, so the refusal comes at the first
      // surface that takes the running total over MeshPointLimit, before any point is evaluated.
      if (points > MeshPointLimit) {
        Stats.Completed = false;
        Refuse(MeshGridRefusal(points));
        return;
      }
    }
    // Each grid is evaluated with its own surface's parameters before DrawLevels reads them.
    for (std::size_t i = 0; i < grids.size(); ++i) EvaluateGridPoints(SurfaceParameters(i), grids[i]);
    DrawLevels(grids);
  });
  return failure.Kind != TOutcomeKind::Completed ? failure : Outcome;
}

bool TRenderer::DrawLevels(const std::vector<TSurfaceGrid>& grids) {
  // Until the lines are drawn, the run is not done.
  Stats.Completed = false;
  const TLevelRequest& asked = *Request.Levels;
  TPostfix code;
  if (!Compile(asked.Formula, LevelsLabel, code)) return false;
  // The values of all surfaces, in the order of their points in the line
  // scene of the grids together.
  TFormulaVariables variables;
  variables.VarT = Request.VarT;
  std::vector<double> values;
  // Each surface's values are appended in grid order. This matches GridsLineScene, which numbers
  // each grid's points on from the grid before.
  for (std::size_t i = 0; i < grids.size(); ++i) {
    TMessage message = TMessage::None;
    const std::optional<std::vector<double>> surfaceValues = LevelValues(code, variables, grids[i], message);
    if (!surfaceValues) {
      // The failing surface is selected so that the refusal names it.
      Current = i;
      return RefuseFormula(message, LevelsLabel, asked.Formula);
    }
    values.insert(values.end(), surfaceValues->begin(), surfaceValues->end());
  }
  const std::vector<double> levels = ChosenLevels(values, asked.Count, asked.Values);

  // The surfaces' triangles hide the pieces; their edges are the lines
  // style's to draw.
  TLineScene scene = GridsLineScene(grids, View.Eye);
  // The surfaces' own edges are dropped, so only the level pieces are drawn; the triangles stay to
  // hide them.
  scene.Edges.clear();
  AddLevelPieces(scene, values, levels);
  for (const TLinePiece& piece : VisiblePieces(scene, View)) DrawPiece(View, piece, LevelColour);
  Host.RepaintImage();
  // The levels actually used, counted or given, are recorded for the run.
  Stats.Levels = levels;
  Stats.Completed = true;
  return true;
}
