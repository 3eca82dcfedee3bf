// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/WorkLimits.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "render/Cells.h"
#include "render/SurfaceGrid.h"
#include "render/Walk.h"

namespace {

// Grids are counted exactly by the walk of a Sort run up to this many cells,
// a few hundredths of a second; a larger one is estimated from its ranges.
constexpr long long ExactCountLimit = 10000000;

// One surface's grid as the runs read it; none where the runs cannot read
// a field of it or its walk would never end, which the runs report.
struct TSurfaceWork {
  TDraw3D View;
  TRunParameters Parameters;
};

std::optional<TSurfaceWork> ReadSurfaceWork(const TPanelTexts& panel) {
  TSurfaceWork work;
  try {
    ReadRunGrid(panel, work.View, work.Parameters);
  } catch (const TInputError&) {
    return {};
  } catch (const TFloatingPointFault&) {
    return {};
  }
  const TDraw3D& view = work.View;
  if (!WalkCanEnd(view.R1, view.DR, view.R2) || !WalkCanEnd(view.S1, view.DS, view.S2)) return {};
  return work;
}


}  // namespace

std::string WorkLimitProblem(const TScene& scene, const TWorkAsked& work, const TSweepLimits& limits) {
  std::vector<TSurfaceWork> surfaces;
  for (const TSceneSurface& surface : scene.Surfaces) {
    std::optional<TSurfaceWork> read = ReadSurfaceWork({scene.View, surface.Texts});
    if (!read) return {};
    surfaces.push_back(std::move(*read));
  }
  // Each limit weighs the grids of all the surfaces together.
  if (work.Layers) {
    // The rule of the run itself, which estimates its first walks from the
    // ranges.
    double points = 0.0;
    for (const TSurfaceWork& surface : surfaces) points += EstimateGridPoints(GridOf(surface.View));
    if (points > limits.MaxVisits)
      return "a Layers run would walk about " + FormatGeneral(points, 3) + " grid points, more than the " +
             FormatGeneral(limits.MaxVisits, 3) + " visits it may take (--max-visits); use fewer segments";
  }
  if (work.Sort) {
    // The cells, exactly, or "about" so many of a grid too large to count.
    long long cells = 0;
    std::string cellsText;
    for (const TSurfaceWork& surface : surfaces) {
      const TCellCount count = CountSortCells(surface.View, ExactCountLimit);
      if (count.End == TWalkEnd::StalledInR || count.End == TWalkEnd::StalledInS) return {};
      if (count.End == TWalkEnd::Stopped) {
        cells = ExactCountLimit;
        cellsText = "about " + FormatGeneral(EstimateGridPoints(GridOf(surface.View)), 3);
        break;
      }
      cells += count.Cells;
      cellsText = GroupedInteger(cells);
    }
    if (cells > CellCapacity)
      return "the Sort method would store " + cellsText + " cells, more than " + GroupedInteger(CellCapacity) +
             "; use fewer segments or --method layers";
  }
  // The mesh lays its own grid, its values computed from the limits.
  if (work.Mesh) {
    long long points = 0;
    for (const TSurfaceWork& surface : surfaces) points += MeshGridPoints(surface.View, surface.Parameters);
    if (points > MeshPointLimit)
      return "the mesh would have " + GroupedInteger(points) + " points, more than " + GroupedInteger(MeshPointLimit) +
             "; use fewer segments";
  }
  return {};
}
