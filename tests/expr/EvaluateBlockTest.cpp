// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "expr/EvaluateBlock.h"
#include "expr/Operations.h"
#include "tests/FaultText.h"
#include "tests/support/PlainEvaluation.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double TwoTo63 = 9223372036854775808.0;

std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::string Describe(const TLaneFailure& failure) {
  if (failure.Fault) return FaultText([&] { RaiseFault(*failure.Fault); });
  return failure.Message == TMessage::None ? "success" : MessageText(failure.Message);
}

TPostfix Compiled(const std::string& formula) {
  TPostfix code;
  EXPECT_EQ(CompileExpression(formula, code), TMessage::None) << formula;
  return code;
}

// Evaluates the lanes window by window, `window` lanes at a time, and checks
// each window against EvaluatePostfix lane by lane: the same first failing
// lane with the same failure, and bit-equal values before it. The next
// window starts right after a failing lane, so every lane is checked, the
// failing ones included. Returns the number of failing lanes.
int ExpectBlockMatchesPlain(const TPostfix& code, const TFormulaVariables& variables,
                            const std::vector<double>& r, const std::vector<double>& s,
                            int window) {
  TBlockEvaluator evaluator(code);
  const int count = static_cast<int>(r.size());
  std::vector<double> results(r.size());
  int failures = 0;
  for (int start = 0; start < count;) {
    const int lanes = std::min(window, count - start);
    const double* laneR = r.data() + start;
    const double* laneS = s.data() + start;
    double* laneResults = results.data() + start;
    const TBlockOutcome outcome = evaluator.Evaluate(variables, laneR, laneS, lanes, laneResults);
    int expectedCompleted = lanes;
    TLaneFailure expectedFailure;
    for (int i = 0; i < lanes; ++i) {
      const TPlain plain = EvaluatePlain(code, variables, laneR[i], laneS[i]);
      if (plain.Failure.Failed()) {
        expectedCompleted = i;
        expectedFailure = plain.Failure;
        break;
      }
      if (i < outcome.Completed) {
        EXPECT_EQ(Bits(laneResults[i]), Bits(plain.Value))
            << "lane " << start + i << " r=" << laneR[i] << " s=" << laneS[i] << ": block "
            << laneResults[i] << ", plain " << plain.Value;
      }
    }
    EXPECT_EQ(outcome.Completed, expectedCompleted) << "window from lane " << start;
    if (outcome.Completed != expectedCompleted) return failures;
    EXPECT_EQ(Describe(outcome.Failure), Describe(expectedFailure))
        << "lane " << start + outcome.Completed;
    if (expectedCompleted < lanes) {
      ++failures;
      start += expectedCompleted + 1;
    } else {
      start += lanes;
    }
  }
  return failures;
}

// Every item kind and every domain test, alone and in company.
const char* const Formulas[] = {
    "r+s", "r-s", "r*s", "r/s", "r^s", "-r", "sin(r)", "cos(s)", "exp(r)", "ln(r)", "arctan(s)",
    "tan(r)", "sqr(r)", "sqrt(s)", "abs(r)", "arcsin(r)", "arccos(s)", "fa(r)",
    "sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)",
    "sqrt(abs(sin(r)*cos(s)))+exp(-r/4)*ln(s+2)-arctan(r*s)/(1+sqr(r))+(r-s)*(r+s)/3-tan(r/7)",
    "r^2+s^(-3)-r^0.5", "2^r", "(-2)^s", "r^s^2", "fa(r)/fa(s)", "fa(r+s)*0.5",
    "1/(r-s)", "ln(r)+ln(s)", "sqrt(r)*sqrt(s)", "exp(r*s)", "sqr(r)*sqr(s)", "tan(r)+tan(s)",
    "arcsin(r)+arccos(s)", "arcsin(r*s)", "x+k*n-t/2+y+z+r", "pi*r", "-(-r)", "abs(-s)",
    "r", "s", "3", "sin(5)*r", "1/0+r", "exp(1000)*s",
    // Library calls nested ten deep, each working in the slot of its argument.
    "sin(cos(sin(cos(sin(cos(sin(cos(sin(cos(r))))))))))+tan(s)",
    // Too few or too many values, alone and after tests that may fail first.
    "2pi", "(r)(s)", "x+", "*x", "-", "sin()", "(1/r)(s)", "(ln(s))(r)", "exp(r)(s)",
};

// Edge values: signed zeros, the domain thresholds and their neighbours,
// huge values, whole numbers for powers and factorials, 2^63 for the sine,
// the ends of arcsin, and the non-finite values a caller might hand over.
const double EdgeValues[] = {
    0.0, -0.0, 1e-16, -1e-16, 1e-15, -1e-15, 0.9e-15, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0, 3.0,
    1.0000001, -1.0000001, 12.0, 13.0, 170.0, 171.0, 2.5, -3.0, 1e10, 4294967296.0, 2147483647.0,
    710.0, -745.0, 1e300, -1e300, 1e-300, 5e-324, TwoTo63, -TwoTo63, 9223372036854774784.0,
    std::numbers::pi / 2, std::numbers::pi, 0.1, 7.0, NaN, Infinity, -Infinity,
};

// Every pair of edge values, r in the outer loop as in a grid walk.
void EdgePairs(std::vector<double>& r, std::vector<double>& s) {
  for (const double a : EdgeValues) {
    for (const double b : EdgeValues) {
      r.push_back(a);
      s.push_back(b);
    }
  }
}

TEST(BlockEvaluator, MatchesThePlainEvaluationOnEveryFormulaAndEdgeValue) {
  std::vector<double> r;
  std::vector<double> s;
  EdgePairs(r, s);
  TFormulaVariables variables;
  for (const char* formula : Formulas) {
    SCOPED_TRACE(formula);
    const TPostfix code = Compiled(formula);
    for (const int window : {1, 37, TBlockEvaluator::BlockLanes, 300}) {
      SCOPED_TRACE(window);
      ExpectBlockMatchesPlain(code, variables, r, s, window);
    }
  }
}

// Every row of the operations table, written as a formula from its own name,
// so that a new row is compared with the plain evaluation without being
// listed here: binary operators between r and s, functions of r, the unary
// minus before r.
TEST(BlockEvaluator, MatchesThePlainEvaluationForEveryRowOfTheOperationsTable) {
  std::vector<double> r;
  std::vector<double> s;
  EdgePairs(r, s);
  TFormulaVariables variables;
  for (const TOperation& operation : Operations) {
    const std::string name(operation.Name);
    const std::string formula = operation.Operands == 2 ? "r" + name + "s"
                                : name.empty()          ? "-r"
                                                        : name + "(r)";
    SCOPED_TRACE(formula);
    const TPostfix code = Compiled(formula);
    EXPECT_EQ(code.Items[operation.Operands].Kind, operation.Kind);
    ExpectBlockMatchesPlain(code, variables, r, s, TBlockEvaluator::BlockLanes);
    ExpectBlockMatchesPlain(code, variables, s, r, 37);
  }
}

TEST(BlockEvaluator, MatchesThePlainEvaluationAlongAGridWalk) {
  // Rows of constant r, as a walk delivers them, each point twice, with
  // rows that end at odd places within a block.
  std::vector<double> r;
  std::vector<double> s;
  for (double rr = -3.0; rr <= 3.0; rr = rr + 0.37) {
    for (double ss = -2.0; ss <= 6.0; ss = ss + 0.29) {
      r.push_back(rr);
      s.push_back(ss);
      r.push_back(rr);
      s.push_back(ss);
    }
  }
  TFormulaVariables variables;
  for (const char* formula : Formulas) {
    SCOPED_TRACE(formula);
    ExpectBlockMatchesPlain(Compiled(formula), variables, r, s, TBlockEvaluator::BlockLanes);
  }
}

TEST(BlockEvaluator, TheLettersOtherThanRAndSComeFromTheVariables) {
  TFormulaVariables variables;
  variables.VarK = 2;
  variables.VarN = 3;
  variables.VarT = 5;
  variables.VarX = 7;
  variables.VarY = 11;
  variables.VarZ = 13;
  const TPostfix code = Compiled("k*r+n*s+t*x-y/z");
  const double r[] = {1, 2, 3};
  const double s[] = {4, 5, 6};
  double results[3];
  TBlockEvaluator evaluator(code);
  EXPECT_EQ(evaluator.Evaluate(variables, r, s, 3, results).Completed, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(results[i], 2 * r[i] + 3 * s[i] + 5.0 * 7.0 - 11.0 / 13.0);
  // The same evaluator with other variables.
  variables.VarK = -1;
  EXPECT_EQ(evaluator.Evaluate(variables, r, s, 3, results).Completed, 3);
  EXPECT_EQ(results[2], -3 + 3 * 6 + 5.0 * 7.0 - 11.0 / 13.0);
}

TEST(BlockEvaluator, TheFirstFailingLaneWinsWhateverItsItem) {
  // Lane 5 faults in the first item that can fail, lane 3 meets a message
  // in a later one: lane 3 is the first failing lane.
  const TPostfix code = Compiled("exp(s)+1/(r-3)");
  const double r[] = {0, 1, 2, 3, 4, 5, 6};
  const double s[] = {0, 0, 0, 0, 0, 1000, 0};
  double results[7];
  TBlockEvaluator evaluator(code);
  const TBlockOutcome outcome = evaluator.Evaluate(TFormulaVariables{}, r, s, 7, results);
  EXPECT_EQ(outcome.Completed, 3);
  EXPECT_EQ(outcome.Failure.Message, TMessage::DivisionByZero);
  EXPECT_FALSE(outcome.Failure.Fault);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(results[i], std::exp(0.0) + 1 / (r[i] - 3));

  // Without lane 3 the fault of lane 5 is the first failure.
  const double later[] = {0, 1, 2, 4, 4, 5, 6};
  const TBlockOutcome faulted = evaluator.Evaluate(TFormulaVariables{}, later, s, 7, results);
  EXPECT_EQ(faulted.Completed, 5);
  EXPECT_EQ(faulted.Failure.Message, TMessage::None);
  EXPECT_EQ(faulted.Failure.Fault, TFaultKind::Overflow);
}

TEST(BlockEvaluator, AFailureInALaterBlockCountsFromTheFirstLane) {
  const TPostfix code = Compiled("ln(r)");
  std::vector<double> r(300, 2.0);
  const std::vector<double> s(300, 0.0);
  r[211] = 0.0;
  r[250] = -1.0;
  std::vector<double> results(300);
  TBlockEvaluator evaluator(code);
  const TBlockOutcome outcome = evaluator.Evaluate(TFormulaVariables{}, r.data(), s.data(), 300,
                                                   results.data());
  EXPECT_EQ(outcome.Completed, 211);
  EXPECT_EQ(outcome.Failure.Message, TMessage::BadLogArgument);
  EXPECT_EQ(results[210], std::log(2.0));
}

TEST(BlockEvaluator, AFormulaOfTheWrongShapeFailsInTheFirstLane) {
  // Lane 0's own test fails before the shape is found wanting.
  const TPostfix code = Compiled("(1/r)(s)");
  const double zeroFirst[] = {0, 1};
  const double s[] = {1, 1};
  double results[2];
  TBlockEvaluator evaluator(code);
  TBlockOutcome outcome = evaluator.Evaluate(TFormulaVariables{}, zeroFirst, s, 2, results);
  EXPECT_EQ(outcome.Completed, 0);
  EXPECT_EQ(outcome.Failure.Message, TMessage::DivisionByZero);
  // Otherwise the shape: even where a later lane would divide by zero.
  const double zeroSecond[] = {1, 0};
  outcome = evaluator.Evaluate(TFormulaVariables{}, zeroSecond, s, 2, results);
  EXPECT_EQ(outcome.Completed, 0);
  EXPECT_EQ(outcome.Failure.Message, TMessage::BadEvaluation);
}

TEST(BlockEvaluator, CodeThatNoCompilationMakesFailsAsThePlainEvaluationDoes) {
  std::vector<double> r;
  std::vector<double> s;
  EdgePairs(r, s);
  TFormulaVariables variables;

  TPostfix empty;
  EXPECT_EQ(ExpectBlockMatchesPlain(empty, variables, r, s, 64), static_cast<int>(r.size()));

  TPostfix full;
  for (TPostfixItem& item : full.Items) item = TPostfixItem{Kind::Number, 1.0};
  EXPECT_EQ(ExpectBlockMatchesPlain(full, variables, r, s, 64), static_cast<int>(r.size()));

  // 255 minus signs on one value, and no end marker: one value is left.
  TPostfix unterminated;
  unterminated.Items[0] = TPostfixItem{'R', 0.0};
  for (int i = 1; i < PostfixCapacity; ++i) unterminated.Items[i] = TPostfixItem{Kind::UnaryMinus, 0};
  EXPECT_EQ(ExpectBlockMatchesPlain(unterminated, variables, r, s, 64), 0);

  // A kind no compilation makes, after a test that may fail first.
  TPostfix unknown;
  unknown.Items[0] = TPostfixItem{'R', 0.0};
  unknown.Items[1] = TPostfixItem{FunctionKind("LN"), 0.0};
  unknown.Items[2] = TPostfixItem{'Q', 0.0};
  EXPECT_EQ(ExpectBlockMatchesPlain(unknown, variables, r, s, 64), static_cast<int>(r.size()));
}

TEST(BlockEvaluator, AnEmptyBlockSucceeds) {
  TBlockEvaluator evaluator(Compiled("1/0"));
  const TBlockOutcome outcome = evaluator.Evaluate(TFormulaVariables{}, nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(outcome.Completed, 0);
  EXPECT_FALSE(outcome.Failure.Failed());
}

TEST(ReportLaneFailure, EndsAsThePlainEvaluationEnds) {
  TMessage message = TMessage::None;
  ReportLaneFailure(TLaneFailure{TMessage::BadArcsin, std::nullopt}, message);
  EXPECT_EQ(message, TMessage::BadArcsin);
  EXPECT_EQ(FaultText([&] {
              ReportLaneFailure(TLaneFailure{TMessage::None, TFaultKind::DivisionByZero}, message);
            }),
            "Floating point division by zero");
  message = TMessage::None;
  ReportLaneFailure(TLaneFailure{}, message);
  EXPECT_EQ(message, TMessage::None);
}

}  // namespace
