// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>

// A floating-point fault that the program does not turn into a message of its
// own: a result beyond the double range, a division by zero, or an invalid
// operation such as rounding a value outside the 32-bit range to an integer.
// Such a fault ends the command that raised it; whoever reports it shows
// what() as it stands. Underflow and inexact results are never faults.
enum class TFaultKind { DivisionByZero, Overflow, InvalidOperation };

class TFloatingPointFault : public std::exception {
public:
  explicit TFloatingPointFault(TFaultKind kind) noexcept : FaultKind(kind) {}

  TFaultKind Kind() const noexcept { return FaultKind; }
  const char* what() const noexcept override;

private:
  TFaultKind FaultKind;
};

// Raising is kept out of line so that the checks on the hot paths stay small.
[[noreturn]] void RaiseFault(TFaultKind kind);
