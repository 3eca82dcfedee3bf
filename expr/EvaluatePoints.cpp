// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/EvaluatePoints.h"

TSurfacePointEvaluator::TSurfacePointEvaluator(const TPostfix& codeX, const TPostfix& codeY,
                                               const TPostfix& codeZ)
    : EvaluatorX(codeX), EvaluatorY(codeY), EvaluatorZ(codeZ), X(), Y(), Z() {}

TBlockOutcome TSurfacePointEvaluator::EvaluateBlock(const TFormulaVariables& variables,
                                                    const double* r, const double* s, int lanes) {
  // A failure of y at the point where x fails, or after it, comes too late
  // to count, so y runs only on the points x completed, and z only on those
  // y completed; the last failure found is then the first in point order.
  const TBlockOutcome x = EvaluatorX.Evaluate(variables, r, s, lanes, X);
  const TBlockOutcome y = EvaluatorY.Evaluate(variables, r, s, x.Completed, Y);
  const TBlockOutcome z = EvaluatorZ.Evaluate(variables, r, s, y.Completed, Z);
  if (z.Completed < y.Completed) return z;
  if (y.Completed < x.Completed) return y;
  return x;
}
