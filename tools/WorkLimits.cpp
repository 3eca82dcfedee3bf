// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/WorkLimits.h"

#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "render/Cells.h"
#include "render/SurfaceGrid.h"
#include "render/Walk.h"

namespace {

// Grids are counted exactly by the walk of a Sort run up to this many cells,
// a few hundredths of a second; a larger one is estimated from its ranges.
constexpr long long ExactCountLimit = 10000000;

// The points of the grid, exactly or "about" so many.
std::string PointsText(const TCellCount& count, const TDraw3D& view) {
  if (count.End != TWalkEnd::Stopped) return GroupedInteger(count.Cells);
  return "about " + FormatGeneral(EstimateGridPoints(GridOf(view)), 3);
}

}  // namespace

std::string WorkLimitProblem(const TPanelTexts& panel, const TWorkAsked& work, const TSweepLimits& limits) {
  TDraw3D view;
  TRunParameters parameters;
  try {
    ReadRunGrid(panel, view, parameters);
  } catch (const TInputError&) {
    return {};
  } catch (const TFloatingPointFault&) {
    return {};
  }
  if (!WalkCanEnd(view.R1, view.DR, view.R2) || !WalkCanEnd(view.S1, view.DS, view.S2)) return {};

  if (work.Layers) {
    // The rule of the run itself, which estimates its first walk from the
    // ranges.
    const double points = EstimateGridPoints(GridOf(view));
    if (points > limits.MaxVisits)
      return "a Layers run would walk about " + FormatGeneral(points, 3) + " grid points, more than the " +
             FormatGeneral(limits.MaxVisits, 3) + " visits it may take (--max-visits); use fewer segments";
  }
  if (work.Sort) {
    const TCellCount count = CountSortCells(view, ExactCountLimit);
    if (count.End == TWalkEnd::StalledInR || count.End == TWalkEnd::StalledInS) return {};
    if (count.Cells > CellCapacity)
      return "the Sort method would store " + PointsText(count, view) + " cells, more than " +
             GroupedInteger(CellCapacity) + "; use fewer segments or --method layers";
  }
  // The mesh lays its own grid, its values computed from the limits.
  if (const long long points = MeshGridPoints(view, parameters); work.Mesh && points > MeshPointLimit)
    return "the mesh would have " + GroupedInteger(points) + " points, more than " + GroupedInteger(MeshPointLimit) +
           "; use fewer segments";
  return {};
}
