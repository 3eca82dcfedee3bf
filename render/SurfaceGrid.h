#pragma once

#include <string>
#include <vector>

#include "graphics/Point3D.h"
#include "render/RunParameters.h"

// One grid point of a run: its parameters as the walk reached them, and the
// surface point there, unless a formula fails at it.
struct TGridPoint {
  double R = 0.0;
  double S = 0.0;
  TPoint3D Point;
  bool Valid = false;
};

// The grid points of a run in walk order, r in the outer loop: row i holds
// Points[RowStarts[i]] up to Points[RowStarts[i + 1]] (exclusive), the
// last entry of RowStarts being the number of points.
struct TSurfaceGrid {
  std::vector<TGridPoint> Points;
  std::vector<int> RowStarts;
  // Grid points where a formula fails, and what the first of them gave, as
  // the run would show it.
  long long FailedPoints = 0;
  std::string FirstFailure;
};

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

// The text of the refusal of a grid too large for a mesh.
std::string MeshGridRefusal();
