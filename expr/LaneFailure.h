// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "base/FloatingPointFault.h"
#include "expr/Messages.h"

// How the evaluation of one lane failed: with a message of the engine, or
// with the floating-point fault that EvaluatePostfix raises for that point.
struct TLaneFailure {
  TMessage Message = TMessage::None;
  std::optional<TFaultKind> Fault;

  bool Failed() const { return Message != TMessage::None || Fault.has_value(); }
};
