// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/EvaluateBlock.h"

// Evaluates the three formulas of a surface, x, y and z, at many points at
// once, with the outcome of evaluating them point after point, x before y
// before z at each point: the values of every point before the first one
// where a formula fails, and at that point the failure of the first formula
// that fails there.
class TSurfacePointEvaluator {
public:
  TSurfacePointEvaluator(const TPostfix& codeX, const TPostfix& codeY, const TPostfix& codeZ);

  // Points 0 .. count-1 at R = r[i] and S = s[i], written to points[i].x, .y
  // and .z for the points before the first failing one; any type with those
  // three double members will do.
  template <typename TPoint>
  TBlockOutcome Evaluate(const TFormulaVariables& variables, const double* r, const double* s,
                         int count, TPoint* points);

private:
  // One block of at most BlockLanes points into the rows X, Y and Z.
  TBlockOutcome EvaluateBlock(const TFormulaVariables& variables, const double* r, const double* s,
                              int lanes);

  static constexpr int Lanes = TBlockEvaluator::BlockLanes;
  TBlockEvaluator EvaluatorX;
  TBlockEvaluator EvaluatorY;
  TBlockEvaluator EvaluatorZ;
  double X[Lanes];
  double Y[Lanes];
  double Z[Lanes];
};

template <typename TPoint>
TBlockOutcome TSurfacePointEvaluator::Evaluate(const TFormulaVariables& variables, const double* r,
                                               const double* s, int count, TPoint* points) {
  for (int first = 0; first < count; first += Lanes) {
    const int lanes = count - first < Lanes ? count - first : Lanes;
    const TBlockOutcome block = EvaluateBlock(variables, r + first, s + first, lanes);
    for (int i = 0; i < block.Completed; ++i) {
      points[first + i].x = X[i];
      points[first + i].y = Y[i];
      points[first + i].z = Z[i];
    }
    if (block.Completed < lanes) return {first + block.Completed, block.Failure};
  }
  return {count, {}};
}
