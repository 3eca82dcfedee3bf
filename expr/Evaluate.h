// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/FormulaVariables.h"
#include "expr/Messages.h"
#include "expr/Postfix.h"

// Evaluates a compiled formula for the current values of the formula letters.
// Sets `message` to TMessage::None on success; otherwise to the message of the
// first failing domain test (the returned value is then meaningless).
// Floating-point faults that no domain test catches raise TFloatingPointFault.
double EvaluatePostfix(const TPostfix& code, const TFormulaVariables& variables,
                       TMessage& message);
