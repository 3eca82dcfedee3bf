// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

#include "base/FloatingPointFault.h"

// The machine arithmetic that the formula engine, the graphics and the runs
// all obey: a value about to be stored is checked for the faults an unmasked
// processor would raise, and reals become 32-bit integers only when they fit.
// These sit on the hot paths, hence inline; raising stays out of line.

// A computed value about to be stored: infinity means the operation
// overflowed, NaN that it was invalid. Finite values pass unchanged.
inline double CheckedResult(double value) {
  if (std::isfinite(value)) [[likely]] return value;
  RaiseFault(std::isnan(value) ? TFaultKind::InvalidOperation : TFaultKind::Overflow);
}

// A quotient with the faults of an unmasked division: by zero, 0/0 and a
// result beyond the double range.
inline double CheckedQuotient(double numerator, double denominator) {
  if (denominator == 0.0) [[unlikely]]
    RaiseFault(numerator == 0.0 ? TFaultKind::InvalidOperation : TFaultKind::DivisionByZero);
  return CheckedResult(numerator / denominator);
}

// Nearest 32-bit integer, halves to even; InvalidOperation outside the range.
inline std::int32_t RoundToInt32(double value) {
  // Checking the magnitude first keeps NaN and huge values away from the
  // conversion, whose result would be undefined for them. lrint rounds in
  // the processor's mode, which is to nearest with halves to even, and
  // compiles to a single instruction.
  if (!(std::fabs(value) < 4294967296.0)) [[unlikely]] RaiseFault(TFaultKind::InvalidOperation);
  const long rounded = std::lrint(value);
  if (rounded < -2147483647L - 1 || rounded > 2147483647L) [[unlikely]]
    RaiseFault(TFaultKind::InvalidOperation);
  return static_cast<std::int32_t>(rounded);
}

// The 32-bit integer toward zero; InvalidOperation outside the range.
inline std::int32_t TruncToInt32(double value) {
  if (!(std::fabs(value) < 4294967296.0)) RaiseFault(TFaultKind::InvalidOperation);
  const double truncated = std::trunc(value);
  if (truncated < -2147483648.0 || truncated > 2147483647.0) RaiseFault(TFaultKind::InvalidOperation);
  return static_cast<std::int32_t>(truncated);
}
