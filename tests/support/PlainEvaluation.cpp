// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PlainEvaluation.h"

#include "base/FloatingPointFault.h"

// Variables come by value so R and S can be set for this point; on a fault Value stays 0.0 and
// Fault records its kind.
TPlain EvaluatePlain(const TPostfix& code, TFormulaVariables variables, double r, double s) {
  variables.R = r;
  variables.S = s;
  TPlain plain;
  try {
    plain.Value = EvaluatePostfix(code, variables, plain.Failure.Message);
  } catch (const TFloatingPointFault& fault) {
    plain.Failure.Fault = fault.Kind();
  }
  return plain;
}
