#include "render/SurfaceGrid.h"

#include <algorithm>

#include "base/FloatingPointFault.h"
#include "expr/EvaluatePoints.h"
#include "expr/FormulaVariables.h"
#include "render/Renderer.h"
#include "render/Walk.h"

std::string MeshGridRefusal() {
  return "The grid has more than " + std::to_string(MeshPointLimit) +
         " points, the most a mesh takes. Use fewer segments.";
}

void EvaluateGridPoints(const TRunParameters& parameters, TSurfaceGrid& grid) {
  const std::size_t count = grid.Points.size();
  std::vector<double> r(count);
  std::vector<double> s(count);
  for (std::size_t i = 0; i < count; ++i) {
    r[i] = grid.Points[i].R;
    s[i] = grid.Points[i].S;
  }
  std::vector<TPoint3D> points(count);
  TSurfacePointEvaluator evaluator(parameters.CodeX, parameters.CodeY, parameters.CodeZ);
  // The evaluator stops at the first failing point. After one, the next
  // call takes a single point and each further call twice as many, so that a
  // formula failing everywhere costs no more than one evaluation a point.
  std::size_t first = 0;
  std::size_t span = count;
  while (first < count) {
    const std::size_t lanes = std::min(span, count - first);
    const TBlockOutcome outcome = evaluator.Evaluate(TFormulaVariables{}, r.data() + first, s.data() + first,
                                                     static_cast<int>(lanes), points.data() + first);
    const auto completed = static_cast<std::size_t>(outcome.Completed);
    for (std::size_t i = first; i < first + completed; ++i) {
      grid.Points[i].Point = points[i];
      grid.Points[i].Valid = true;
    }
    first += completed;
    if (completed == lanes) {
      span = std::max<std::size_t>(span * 2, 1);
      continue;
    }
    // The failing point: its message or fault, as the run would report it.
    if (grid.FailedPoints++ == 0) {
      TMessage message = TMessage::None;
      try {
        ReportLaneFailure(outcome.Failure, message);
        grid.FirstFailure = MessageText(message);
      } catch (const TFloatingPointFault& fault) {
        grid.FirstFailure = fault.what();
      }
    }
    ++first;
    span = 1;
  }
}

TRunOutcome TRenderer::EvaluateGrid(TSurfaceGrid& grid) {
  Outcome = {};
  grid = TSurfaceGrid{};
  const TRunOutcome failure = ReportFailures(Host, [&] {
    if (!PrepareRun()) return;
    // The grid points are those of a Sort run: the walk goes around every
    // cell, and goes on from where that leaves r and s.
    long long cells = 0;
    if (!AdmitCells(MeshPointLimit, MeshGridRefusal, cells)) return;
    grid.Points.reserve(static_cast<std::size_t>(cells));
    // Every row starts at s1, and within a row s only grows: the walk
    // refuses a step that does not move it on.
    double r = 0.0;
    double s = 0.0;
    WalkCells(GridOf(View), r, s, [&] {
      if (s == View.S1) grid.RowStarts.push_back(static_cast<int>(grid.Points.size()));
      grid.Points.push_back({r, s, {}, false});
      return true;
    });
    grid.RowStarts.push_back(static_cast<int>(grid.Points.size()));
    EvaluateGridPoints(Parameters, grid);
    Stats.Walks = 1;
    Stats.GridPoints = static_cast<long long>(grid.Points.size());
    Stats.Seconds = Stopwatch.Elapsed();
    Stats.Completed = true;
  });
  return failure.Kind != TOutcomeKind::Completed ? failure : Outcome;
}

std::string HolesText(const TSurfaceGrid& grid) {
  return "has holes at " + std::to_string(grid.FailedPoints) +
         (grid.FailedPoints == 1 ? " grid point" : " grid points") + " where a formula fails (" + grid.FirstFailure +
         ")";
}
