// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "graphics/Draw3D.h"
#include "graphics/Point3D.h"
#include "render/RunParameters.h"

// One grid point of a mesh: its parameters, and the surface point there,
// unless a formula fails at it.
struct TGridPoint {
  double R = 0.0;
  double S = 0.0;
  TPoint3D Point;
  bool Valid = false;
};

// The grid points of a mesh, r in the outer loop: row i, at the i-th value
// of r, holds Points[i * Columns] up to Points[(i + 1) * Columns]
// (exclusive), one for each value of s.
struct TSurfaceGrid {
  std::vector<TGridPoint> Points;
  int Rows = 0;
  int Columns = 0;
  // Grid points where a formula fails, and what the first of them gave, as
  // the run would show it.
  long long FailedPoints = 0;
  std::string FirstFailure;
};

// Calls visit(corner0, corner1, corner2, corner3) with the point numbers of
// every cell of the grid, row by row: corner 1 is a step in s from corner 0,
// corner 2 a step in r and s, corner 3 a step in r, so that the corners go
// once around the cell as the runs' cells do.
template <typename TVisit>
void ForEachGridCell(const TSurfaceGrid& grid, TVisit&& visit) {
  for (int row = 0; row + 1 < grid.Rows; ++row) {
    for (int column = 0; column + 1 < grid.Columns; ++column) {
      const int corner0 = row * grid.Columns + column;
      visit(corner0, corner0 + 1, corner0 + grid.Columns + 1, corner0 + grid.Columns);
    }
  }
}

// The most grid points a mesh takes: 1000 x 1000, far more than a Sort run
// stores, and still a few hundred megabytes at most while it is built.
inline constexpr long long MeshPointLimit = 1000000;

// Evaluates the surface at the grid's points with the compiled formulas of
// the run, in blocks as the runs do. A point where a formula gives a message
// or a fault is marked invalid and counted; the evaluation goes on after it.
void EvaluateGridPoints(const TRunParameters& parameters, TSurfaceGrid& grid);

// What a mesh file of the grid lacks where a formula fails: "has holes at
// 3 grid points where a formula fails (...)", with the first failure.
std::string HolesText(const TSurfaceGrid& grid);

// The value at `index` of a range from `first` to `last` cut into
// `segments` steps of `step`: first + index * step, computed rather than
// added up step by step, and `last` itself at the last index, so that a mesh
// reaches the upper limit whatever rounding does to the steps.
double GridValue(double first, double last, double step, long long index, long long segments);

// The text of the refusal of a grid of `points` points, more than a mesh
// takes.
std::string MeshGridRefusal(long long points);

// The points of a mesh's grid over the view's ranges and steps, as
// TRenderer::EvaluateGrid lays them: one value a segment and the upper
// limit along a range the runs' walk goes up, only the first along one it
// goes down.
long long MeshGridPoints(const TDraw3D& view, const TRunParameters& parameters);
