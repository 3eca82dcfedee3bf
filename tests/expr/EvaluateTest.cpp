// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "base/FloatingPointFault.h"
#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "expr/OperationValues.h"
#include "expr/MathFunctions.h"

namespace {

// One evaluation's value and the message EvaluatePostfix set; a fault leaves the helper as a
// TFloatingPointFault exception instead.
struct TOutcome {
  double Value = 0.0;
  TMessage Message = TMessage::None;
};

// Compiles, expects no compile message, and evaluates with the given r and s. Faults are not
// caught here, so RaisesTheFaultsNoTestCatches sees them as exceptions.
TOutcome Evaluate(const std::string& formula, double r = 0.0, double s = 0.0) {
  TPostfix code;
  const TMessage compiled = CompileExpression(formula, code);
  EXPECT_EQ(compiled, TMessage::None) << formula;
  TFormulaVariables variables;
  variables.R = r;
  variables.S = s;
  TOutcome outcome;
  outcome.Value = EvaluatePostfix(code, variables, outcome.Message);
  return outcome;
}

struct TValueCase {
  const char* Formula;
  double R;
  double S;
  double Expected;
  double Tolerance;  // 0: exactly
};

// The rows also pin the grammar. "2^3^2" is 64, so ^ groups from the left. "-2^2" is -4. Variables
// other than r, as in "x+1" and "k*r", evaluate to 0 here.
const TValueCase ValueCases[] = {
    {"sin(r)*(4+2*cos(s))", 1, 2, std::sin(1.0) * (4 + 2 * std::cos(2.0)), 0},
    {"cos(r)*(4+2*cos(s))", 1, 2, 1.71151903, 1e-8},
    {"2*sin(s)", 1, 2, 1.81859485, 1e-8},
    {"2^0.5", 0, 0, std::numbers::sqrt2, 1e-15},
    {"2^3", 0, 0, 8, 0},
    {"2^(-2)", 0, 0, 0.25, 0},
    {"(-2)^3", 0, 0, -8, 0},
    {"0^0", 0, 0, 1, 0},
    {"0^2", 0, 0, 0, 0},
    {"2^3^2", 0, 0, 64, 0},
    {"-2^2", 0, 0, -4, 0},
    {"1/0.000000000000001", 0, 0, 1e15, 0.5},
    {"ln(0.000000000000001)", 0, 0, std::log(1e-15), 0},
    {"tan(pi/4)", 0, 0, 1, 1e-15},
    {"sqrt(0)", 0, 0, 0, 0},
    {"sqrt(0.0000000000000001)", 0, 0, 1e-8, 1e-23},
    {"arcsin(1)", 0, 0, std::numbers::pi / 2, 0},
    {"arcsin(-1)", 0, 0, -std::numbers::pi / 2, 0},
    {"arccos(-1)", 0, 0, std::numbers::pi, 0},
    {"arccos(1)", 0, 0, 0, 0},
    {"arcsin(0.5)", 0, 0, std::asin(0.5), 1e-15},
    {"arccos(0.5)", 0, 0, std::acos(0.5), 1e-15},
    {"arctan(1)", 0, 0, std::numbers::pi / 4, 0},
    {"fa(0)", 0, 0, 1, 0},
    {"fa(1)", 0, 0, 1, 0},
    {"fa(5)", 0, 0, 120, 0},
    {"fa(12)", 0, 0, 479001600, 0},
    {"fa(13)", 0, 0, 6227020800.0, 0},
    {"fa(22)", 0, 0, 1124000727777607680000.0, 0},
    {"fa(170)", 0, 0, 7.257415615307994e306, 1e292},
    {"x+1", 0, 0, 1, 0},
    {"r+k+n+t+x+y+z", 3, 0, 3, 0},
    {"k*r", 5, 0, 0, 0},
    {"sin(9223372036854775808)", 0, 0, 0, 0},
    {"cos(9223372036854775808)", 0, 0, 0, 0},
    {"cos(9223372036854774784)", 0, 0, std::cos(9223372036854774784.0), 0},
    {"sqr(r)-abs(s)", 3, -2, 7, 0},
    {"exp(1)", 0, 0, std::numbers::e, 0},
    {"exp(-1000)", 0, 0, 0, 0},
    {"ln(exp(2))", 0, 0, 2, 0},
    {"-r", 2, 0, -2, 0},
    {"r-s-1", 5, 1, 3, 0},
    {"r/s/2", 8, 2, 2, 0},
    {"1.5^2", 0, 0, 2.25, 0},
    {"r^s", 2, 10, 1024, 0},
    {"r^s", 0.5, -2, 4, 0},
    {"(r+s)*(r-s)", 3, 2, 5, 0},
};

TEST(EvaluatePostfix, ComputesTheValueOfEachFormula) {
  for (const TValueCase& c : ValueCases) {
    SCOPED_TRACE(c.Formula);
    const TOutcome outcome = Evaluate(c.Formula, c.R, c.S);
    ASSERT_EQ(outcome.Message, TMessage::None) << MessageText(outcome.Message);
    // A zero tolerance demands exact equality, so those rows fix the result to the last bit.
    if (c.Tolerance == 0) {
      EXPECT_EQ(outcome.Value, c.Expected);
    } else {
      EXPECT_NEAR(outcome.Value, c.Expected, c.Tolerance);
    }
  }
}

struct TMessageCase {
  const char* Formula;
  const char* Shown;  // the message the user reads
};

// Magnitudes below 1e-15 are treated as zero by the argument tests. So 1/1e-16 is a division by
// zero and ln(9e-16) is refused. A base that underflowed to 0, as in (0.5^1100)^(-1), also gets a
// message rather than a fault.
const TMessageCase MessageCases[] = {
    {"(-8)^(1/3)", "Nepřípustný základ reálné mocniny"},
    {"0^(-1)", "Nepřípustný základ reálné mocniny"},
    {"0.0000000000000009^(-1)", "Nepřípustný základ reálné mocniny"},
    {"0.0000000000000009^0.5", "Nepřípustný základ reálné mocniny"},
    {"(10^(-200))^(-2)", "Nepřípustný základ reálné mocniny"},
    {"(0.5^1100)^(-1)", "Nepřípustný základ reálné mocniny"},
    {"1/0", "Dělení nulou"},
    {"1/0.0000000000000001", "Dělení nulou"},
    {"1/(r-r)", "Dělení nulou"},
    {"ln(0.0000000000000009)", "Nepřípustný argument logaritmu"},
    {"ln(0)", "Nepřípustný argument logaritmu"},
    {"ln(-1)", "Nepřípustný argument logaritmu"},
    {"tan(pi/2)", "Nedefinovaný tangens"},
    {"tan(9223372036854775808)", "Nedefinovaný tangens"},
    {"sqrt(-1)", "Záporný argument odmocniny"},
    {"sqrt(-0.0000000000000001)", "Záporný argument odmocniny"},
    {"arcsin(1.0000001)", "Nepřípustný argument arcsin"},
    {"arcsin(-2)", "Nepřípustný argument arcsin"},
    {"arccos(1.0000001)", "Nepřípustný argument arccos"},
    {"fa(2.5)", "Nepřípustný argument faktoriálu"},
    {"fa(-1)", "Nepřípustný argument faktoriálu"},
    {"fa(-10000000000)", "Nepřípustný argument faktoriálu"},
    {"2pi", "Chybný výraz"},
    {"(r)(s)", "Chybný výraz"},
    // Too few values for an operator or a function.
    {"x+", "Chybný výraz"},
    {"*x", "Chybný výraz"},
    {"-", "Chybný výraz"},
    {"sin()", "Chybný výraz"},
    // The first failing test wins, in postfix order.
    {"ln(0)+1/0", "Nepřípustný argument logaritmu"},
    {"1/0+ln(0)", "Dělení nulou"},
};

TEST(EvaluatePostfix, ShowsTheMessageOfTheFirstFailingTest) {
  for (const TMessageCase& c : MessageCases) {
    SCOPED_TRACE(c.Formula);
    // Evaluated with r = s = 0, so "1/(r-r)" divides by zero.
    EXPECT_STREQ(MessageText(Evaluate(c.Formula).Message), c.Shown);
  }
}

struct TFaultCase {
  const char* Formula;
  const char* Text;
};

// Failures that pass every argument test surface as floating-point faults. "0.1^(-320)" overflows
// while "0.1^(-400)" divides by zero, because 0.1^400 underflows all the way to 0 and 0.1^320 does
// not.
const TFaultCase FaultCases[] = {
    {"exp(1000)", "Floating point overflow"},
    {"sqr(10^200)", "Floating point overflow"},
    {"10^200*10^200", "Floating point overflow"},
    {"10^400", "Floating point overflow"},
    {"2^5000.5", "Floating point overflow"},
    {"1000000^1000000000.5", "Floating point overflow"},
    {"fa(171)", "Floating point overflow"},
    {"2^10000000000", "Invalid floating point operation"},
    {"fa(1000000000000)", "Invalid floating point operation"},
    // A negative power whose positive power underflowed to 0.
    {"0.5^(-2000)", "Floating point division by zero"},
    {"0.1^(-400)", "Floating point division by zero"},
    {"0.1^(-320)", "Floating point overflow"},
    {"10^300/0.000000001", "Floating point overflow"},
    {"10^308+10^308", "Floating point overflow"},
    {"-10^308-10^308", "Floating point overflow"},
};

TEST(EvaluatePostfix, RaisesTheFaultsNoTestCatches) {
  for (const TFaultCase& c : FaultCases) {
    SCOPED_TRACE(c.Formula);
    try {
      const TOutcome outcome = Evaluate(c.Formula);
      // Reached only when Evaluate returned, meaning no fault was raised for a formula that must
      // raise one.
      ADD_FAILURE() << "no fault; value " << outcome.Value << " message "
                    << MessageText(outcome.Message);
    } catch (const TFloatingPointFault& fault) {
      EXPECT_STREQ(fault.what(), c.Text);
    }
  }
}

TEST(EvaluatePostfix, UnderflowPassesSilently) {
  EXPECT_EQ(Evaluate("0.5^1100").Value, 0.0);
  EXPECT_EQ(Evaluate("(10^(-200))*(10^(-200))").Value, 0.0);
  // 1e-308 lies below the smallest normal double, yet it is neither a fault nor flushed to zero.
  EXPECT_GT(Evaluate("(10^(-200))*(10^(-108))").Value, 0.0);  // a denormal
}

TEST(EvaluatePostfix, ComputesByTheMathFunctionsOverASweep) {
  TPostfix code;
  ASSERT_EQ(CompileExpression("sin(r)*cos(s)+exp(r/4)-ln(s+4)+arctan(r*s)+sqrt(abs(r))", code),
            TMessage::None);
  TFormulaVariables variables;
  for (int i = -40; i <= 40; ++i) {
    variables.R = i * 0.173;
    variables.S = i * -0.071;
    const double r = variables.R;
    const double s = variables.S;
    // The expected value uses the same SinOf, CosOf, ExpOf, LogOf and ArcTanOf the evaluator
    // calls, so exact equality holds across the whole sweep.
    const double expected = SinOf(r) * CosOf(s) + ExpOf(r / 4) - LogOf(s + 4) +
                            ArcTanOf(r * s) + std::sqrt(std::fabs(r));
    TMessage message;
    EXPECT_EQ(EvaluatePostfix(code, variables, message), expected) << r << " " << s;
    EXPECT_EQ(message, TMessage::None);
  }
}

TEST(EvaluatePostfix, AnEmptyOrUnterminatedCodeIsAMessageNotARead) {
  TPostfix empty;
  TMessage message;
  // An empty code must end in BadEvaluation rather than reading past its items.
  EvaluatePostfix(empty, TFormulaVariables{}, message);
  EXPECT_EQ(message, TMessage::BadEvaluation);

  TPostfix full;
  // Every slot is a number, so no End item terminates the code, and the evaluator must still stop
  // at the end of Items.
  for (TPostfixItem& item : full.Items) item = TPostfixItem{Kind::Number, 1.0};
  EvaluatePostfix(full, TFormulaVariables{}, message);
  EXPECT_EQ(message, TMessage::BadEvaluation);
}

TEST(IntPower, MultipliesStepByStep) {
  // The first argument is the integer exponent and the second is the base. IntPower(3, -2.0) is
  // (-2)^3 = -8, and any base to the power 0 is 1.
  EXPECT_EQ(IntPower(0, 0.0), 1.0);
  EXPECT_EQ(IntPower(0, -5.0), 1.0);
  EXPECT_EQ(IntPower(3, -2.0), -8.0);
  EXPECT_EQ(IntPower(-2, 2.0), 0.25);
  EXPECT_EQ(IntPower(-3, -2.0), -0.125);
  // Rounded after every multiplication, which a single pow() is not.
  double product = 1.0;
  // Seven multiplications by 1.1, each rounded, give the bits IntPower(7, 1.1) must match.
  for (int i = 0; i < 7; ++i) product *= 1.1;
  EXPECT_EQ(IntPower(7, 1.1), product);
}

TEST(IntPower, HugeExponentsFinishAtOnce) {
  // Bases of ±1 and 0 give their result directly. An odd exponent keeps -1, and the even exponent
  // -2147483648 gives 1.
  EXPECT_EQ(IntPower(2147483647, 1.0), 1.0);
  EXPECT_EQ(IntPower(2147483647, -1.0), -1.0);
  EXPECT_EQ(IntPower(-2147483647 - 1, -1.0), 1.0);
  EXPECT_EQ(IntPower(2000000000, 0.0), 0.0);
  // A base just above 1 overflows and raises a fault, while one just below 1 underflows to 0
  // without any fault.
  EXPECT_THROW(IntPower(2000000000, 1.000001), TFloatingPointFault);
  EXPECT_EQ(IntPower(2000000000, 0.999999), 0.0);
}

TEST(Factorial, IsExactInIntegersUpTo12AndGrowsInDoublesAbove) {
  // A negative argument yields 1, and the results up to 20 are exact products.
  EXPECT_EQ(Factorial(-3), 1.0);
  EXPECT_EQ(Factorial(0), 1.0);
  EXPECT_EQ(Factorial(12), 479001600.0);
  EXPECT_EQ(Factorial(13), 6227020800.0);
  EXPECT_EQ(Factorial(20), 2432902008176640000.0);
  EXPECT_THROW(Factorial(171), TFloatingPointFault);
  EXPECT_THROW(Factorial(2147483647), TFloatingPointFault);
}

}  // namespace
