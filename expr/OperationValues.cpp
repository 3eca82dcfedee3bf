// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/OperationValues.h"

#include "base/FloatingPointFault.h"

double IntPower(std::int32_t n, double x) {
  const std::uint32_t count = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  double product = 1.0;
  // Step by step, as the result is defined; a long chain stops as soon as its
  // value can no longer change (0 or infinity). Exponents beyond any real
  // use are done by squaring so that a formula such as 1.0001^2000000000
  // cannot stall a run.
  constexpr std::uint32_t StepwiseLimit = 4096;
  if (count <= StepwiseLimit) {
    for (std::uint32_t i = 0; i < count; ++i) {
      product *= x;
      if (product == 0.0 || std::isinf(product)) break;
    }
  } else {
    double base = x;
    for (std::uint32_t rest = count; rest != 0; rest >>= 1) {
      if (rest & 1u) product *= base;
      base *= base;
    }
  }
  if (std::isinf(product)) RaiseFault(TFaultKind::Overflow);
  if (n >= 0) return product;
  if (product == 0.0) RaiseFault(TFaultKind::DivisionByZero);
  return 1.0 / product;
}

double Factorial(std::int32_t n) {
  std::int32_t exact = 1;
  for (std::int32_t k = 2; k <= n && k <= 12; ++k) exact *= k;
  double result = exact;
  for (std::int32_t k = 13; k <= n; ++k) {
    result *= k;
    if (std::isinf(result)) RaiseFault(TFaultKind::Overflow);
  }
  return result;
}
