// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/CheckedArithmetic.h"
#include "expr/MathFunctions.h"

// The operations of the formula language on one value, once their domain
// rule (DomainRules.h) has admitted the operands. The evaluator of one point
// calls them directly and the evaluator of a block calls them, or row forms
// that give the same bits, for each lane, so both compute every value by the
// same steps.

// Every domain test of the engine counts a value as too small only when it
// lies strictly below this.
inline constexpr double Tiny = 1e-15;
inline constexpr double TwoTo63 = 9223372036854775808.0;

// x to the power n, by repeated multiplication rounded at every step.
double IntPower(std::int32_t n, double x);

// n! as a double: exact 32-bit arithmetic up to 12!, double precision above.
double Factorial(std::int32_t n);

// Sine and cosine give 0 for arguments of 2^63 and beyond, where the
// processor's own instructions give up.
inline double Sine(double v) { return std::fabs(v) >= TwoTo63 ? 0.0 : SinOf(v); }
inline double Cosine(double v) { return std::fabs(v) >= TwoTo63 ? 0.0 : CosOf(v); }

inline double ArcSine(double v) {
  if (v == 1.0) return std::numbers::pi / 2;
  if (v == -1.0) return -std::numbers::pi / 2;
  return ArcTanOf(v / std::sqrt(1.0 - v * v));
}

inline double ArcCosine(double v) {
  if (v == 1.0) return 0.0;
  if (v == -1.0) return std::numbers::pi;
  return std::numbers::pi / 2 - ArcSine(v);
}

// The tangent of an argument whose cosine the rule has found large enough.
inline double Tangent(double v) { return Sine(v) / Cosine(v); }

// a^b for an admitted base: whole exponents by repeated multiplication,
// others through the logarithm. Raises the floating-point faults of the
// power itself.
inline double PowerOf(double a, double b) {
  const std::int32_t n = RoundToInt32(b);
  if (n == b) return CheckedResult(IntPower(n, a));
  return CheckedResult(ExpOf(CheckedResult(b * LogOf(a))));
}

// v! for an admitted v, a whole number of 0 or more.
inline double FactorialOf(double v) { return Factorial(RoundToInt32(v)); }
