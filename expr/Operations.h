#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "expr/Evaluate.h"
#include "expr/Messages.h"
#include "base/CheckedArithmetic.h"
#include "expr/MathFunctions.h"

// The operations of the formula language on one value, shared by the
// evaluator of one point and the evaluator of a block of points, so that the
// two compute every value by the same steps.

// Every domain test of the engine counts a value as too small only when it
// lies strictly below this.
inline constexpr double Tiny = 1e-15;
inline constexpr double TwoTo63 = 9223372036854775808.0;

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

// a^b. A refused base sets `message` and gives 0; the floating-point faults
// of rounding the exponent and of the power itself are raised.
inline double Power(double a, double b, TMessage& message) {
  if (std::fabs(a) < Tiny && b < 0) {
    message = TMessage::BadPowerBase;
    return 0.0;
  }
  const std::int32_t n = RoundToInt32(b);
  if (n == b) return IntPower(n, a);
  if (a < Tiny) {
    message = TMessage::BadPowerBase;
    return 0.0;
  }
  return CheckedResult(ExpOf(CheckedResult(b * LogOf(a))));
}

// v!, for a whole v of 0 or more; anything else sets `message` and gives 0.
inline double FactorialOf(double v, TMessage& message) {
  if (v < 0) {
    message = TMessage::BadFactorial;
    return 0.0;
  }
  const std::int32_t n = RoundToInt32(v);
  if (n != v) {
    message = TMessage::BadFactorial;
    return 0.0;
  }
  return Factorial(n);
}
