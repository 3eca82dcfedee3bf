// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/CheckedArithmetic.h"
#include "tests/FaultText.h"

namespace {

// Infinite and NaN inputs that the checked helpers must turn into faults rather than pass on.
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// FaultText runs the lambda and returns the text of the fault it raises, so each TFaultKind is
// pinned to its own message. Every later test in this file compares against these three strings.
TEST(FloatingPointFault, EachKindHasItsOwnText) {
  EXPECT_EQ(FaultText([] { RaiseFault(TFaultKind::DivisionByZero); }), "Floating point division by zero");
  EXPECT_EQ(FaultText([] { RaiseFault(TFaultKind::Overflow); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { RaiseFault(TFaultKind::InvalidOperation); }), "Invalid floating point operation");
}

// -0.0 equals 0.0 under EXPECT_EQ, so that case checks only that the value passes, not its sign.
// denorm_min shows that subnormals count as finite. Both infinities report overflow, and NaN
// reports an invalid operation.
TEST(CheckedResult, PassesFiniteValuesAndFaultsOnInfinityAndNaN) {
  for (double value : {0.0, -0.0, 1.5, -1e308, std::numeric_limits<double>::denorm_min()}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(CheckedResult(value), value);
  }
  EXPECT_EQ(FaultText([] { CheckedResult(Infinity); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { CheckedResult(-Infinity); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { CheckedResult(NaN); }), "Invalid floating point operation");
}

// A division that must fault, with the text of the fault it must raise.
struct TQuotientCase {
  double Numerator;
  double Denominator;
  const char* Fault;
};

// A result that underflows to 0, as 1e-300/1e300 does, passes without a fault. A nonzero value
// over either zero is a division by zero, while 0/0 is invalid. 1e308/1e-10 = 1e318 overflows, and
// an infinite numerator is reported as overflow too.
TEST(CheckedQuotient, RaisesTheFaultsOfAnUnmaskedDivision) {
  EXPECT_EQ(CheckedQuotient(7.0, 2.0), 3.5);
  EXPECT_EQ(CheckedQuotient(0.0, -3.0), 0.0);
  EXPECT_EQ(CheckedQuotient(1e-300, 1e300), 0.0);
  const TQuotientCase cases[] = {
      {1.0, 0.0, "Floating point division by zero"},
      {-1.0, -0.0, "Floating point division by zero"},
      {0.0, 0.0, "Invalid floating point operation"},
      {1e308, 1e-10, "Floating point overflow"},
      {Infinity, 2.0, "Floating point overflow"},
      {NaN, 2.0, "Invalid floating point operation"},
  };
  for (const TQuotientCase& c : cases) {
    SCOPED_TRACE(c.Fault);
    EXPECT_EQ(FaultText([&c] { CheckedQuotient(c.Numerator, c.Denominator); }), c.Fault);
  }
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. -2147483648.5 rounds to the even
// -2147483648, the int minimum, written as -2147483647 - 1 because 2147483648 is no int literal.
// 2147483647.5 rounds up to 2147483648, one past the maximum, so it faults.
TEST(RoundToInt32, TakesHalvesToEvenAndFaultsOutsideTheRange) {
  EXPECT_EQ(RoundToInt32(2.5), 2);
  EXPECT_EQ(RoundToInt32(3.5), 4);
  EXPECT_EQ(RoundToInt32(-0.5), 0);
  EXPECT_EQ(RoundToInt32(-1.5), -2);
  EXPECT_EQ(RoundToInt32(267.857), 268);
  EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
  EXPECT_EQ(RoundToInt32(-2147483648.5), -2147483647 - 1);
  for (double bad : {2147483647.5, -2147483649.0, 1e10, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(FaultText([bad] { RoundToInt32(bad); }), "Invalid floating point operation");
  }
}

// 2147483647.9 cuts to the int maximum, but 2147483648.0 is just outside the range and faults.
TEST(TruncToInt32, CutsTowardZeroAndFaultsOutsideTheRange) {
  EXPECT_EQ(TruncToInt32(40.9), 40);
  EXPECT_EQ(TruncToInt32(-3.7), -3);
  EXPECT_EQ(TruncToInt32(2147483647.9), 2147483647);
  EXPECT_EQ(TruncToInt32(-2147483648.9), -2147483647 - 1);
  for (double bad : {1e10, 2147483648.0, -2147483649.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(FaultText([bad] { TruncToInt32(bad); }), "Invalid floating point operation");
  }
}

}  // namespace
