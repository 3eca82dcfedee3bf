// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SurfaceGrid.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "render/Renderer.h"
#include "render/SurfaceEvaluator.h"

namespace {

// How many values a mesh takes along a range: one a segment and the upper
// limit where the runs' walk goes up the range, and only the first where
// the walk ends after it (a range that runs down).
long long GridValues(double first, double last, double step, std::int32_t segments) {
  return step > 0 && last > first ? static_cast<long long>(segments) + 1 : 1;
}

}  // namespace

double GridValue(double first, double last, double step, long long index, long long segments) {
  return index == segments ? last : first + static_cast<double>(index) * step;
}

long long MeshGridPoints(const TDraw3D& view, const TRunParameters& parameters) {
  return GridValues(view.R1, view.R2, view.DR, parameters.SegmR) * GridValues(view.S1, view.S2, view.DS, parameters.SegmS);
}

std::string MeshGridRefusal(long long points) {
  return "The grid has " + GroupedInteger(points) + " points, more than the " + GroupedInteger(MeshPointLimit) +
         " a mesh takes. Use fewer segments.";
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
  TSurfaceEvaluator evaluator(parameters);
  // The evaluator stops at the first failing point. After one, the next
  // call takes a single point and each further call twice as many, so that a
  // formula failing everywhere costs no more than one evaluation a point.
  std::size_t first = 0;
  std::size_t span = count;
  while (first < count) {
    const std::size_t lanes = std::min(span, count - first);
    const TSurfaceOutcome outcome = evaluator.Evaluate(r.data() + first, s.data() + first, static_cast<int>(lanes),
                                                       0, points.data() + first, nullptr);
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
      try {
        grid.FirstFailure = MessageText(ReportedMessage(outcome));
      } catch (const TFloatingPointFault& fault) {
        grid.FirstFailure = fault.what();
      }
    }
    ++first;
    span = 1;
  }
}

TRunOutcome TRenderer::EvaluateGrid(const TRunRequest& request, TSurfaceGrid& grid) {
  grid = TSurfaceGrid{};
  if (!TakeRequest(request, false)) return Outcome;
  std::vector<TSurfaceGrid> grids;
  const TRunOutcome outcome = EvaluateGrids(grids);
  if (!grids.empty()) grid = std::move(grids.front());
  return outcome;
}

TRunOutcome TRenderer::EvaluateGrids(std::vector<TSurfaceGrid>& grids) {
  grids.clear();
  const TRunOutcome failure = ReportFailures(Host, [&] {
    if (!PrepareRun(TRunKind::Mesh)) return;
    // The grids are weighed together against the limit, each at most the
    // limit, so that their sum stays far within the range.
    long long points = 0;
    for (std::size_t i = 0; i < SurfaceGrids.size(); ++i) {
      SelectSurface(i);
      const long long surfacePoints = MeshGridPoints(View, SurfaceParameters(i));
      points = surfacePoints > MeshPointLimit ? surfacePoints : points + surfacePoints;
      if (points > MeshPointLimit) {
        Refuse(MeshGridRefusal(points));
        return;
      }
    }
    grids.resize(SurfaceGrids.size());
    for (std::size_t i = 0; i < SurfaceGrids.size(); ++i) {
      SelectSurface(i);
      const TRunParameters& parameters = SurfaceParameters(i);
      TSurfaceGrid& grid = grids[i];
      // The ranges and segments of the runs, but each value computed from
      // the limits: the walk's added-up steps may stop a step short of an
      // upper limit, and a closed surface would then not close.
      const long long rows = GridValues(View.R1, View.R2, View.DR, parameters.SegmR);
      const long long columns = GridValues(View.S1, View.S2, View.DS, parameters.SegmS);
      grid.Rows = static_cast<int>(rows);
      grid.Columns = static_cast<int>(columns);
      grid.Points.reserve(static_cast<std::size_t>(rows * columns));
      for (long long row = 0; row < rows; ++row) {
        const double r = GridValue(View.R1, View.R2, View.DR, row, parameters.SegmR);
        for (long long j = 0; j < columns; ++j)
          grid.Points.push_back({r, GridValue(View.S1, View.S2, View.DS, j, parameters.SegmS), {}, false});
      }
      EvaluateGridPoints(parameters, grid);
      ++Stats.Walks;
      Stats.GridPoints += static_cast<long long>(grid.Points.size());
    }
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
