// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FloatingPointFault.h"

const char* TFloatingPointFault::what() const noexcept {
  switch (FaultKind) {
  case TFaultKind::DivisionByZero: return "Floating point division by zero";
  case TFaultKind::Overflow: return "Floating point overflow";
  case TFaultKind::InvalidOperation: return "Invalid floating point operation";
  }
  // A kind outside the three named ones passes through the switch and gets the invalid-operation
  // text.
  return "Invalid floating point operation";
}

// Thrown by value; ReadNumber catches it by const reference and turns it into false.
void RaiseFault(TFaultKind kind) { throw TFloatingPointFault(kind); }
