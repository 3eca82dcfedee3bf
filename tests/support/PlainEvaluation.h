// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Evaluate.h"
#include "expr/LaneFailure.h"
#include "expr/Postfix.h"

// What EvaluatePostfix gives at one point (r, s): the value, or the message
// or floating-point fault it stops on. A lane of the block evaluator must end
// exactly so.
struct TPlain {
  double Value = 0.0;
  TLaneFailure Failure;
};

TPlain EvaluatePlain(const TPostfix& code, TFormulaVariables variables, double r, double s);
