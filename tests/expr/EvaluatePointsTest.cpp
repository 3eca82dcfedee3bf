// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "expr/EvaluatePoints.h"
#include "tests/FaultText.h"

namespace {

// One evaluated surface point; the block evaluator writes its results into an array of these, and
// the test compares each field with the plain evaluation.
struct TPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Compilation failure is recorded with EXPECT rather than ASSERT, so the code is still returned
// and the remaining triples keep running.
TPostfix Compiled(const std::string& formula) {
  TPostfix code;
  EXPECT_EQ(CompileExpression(formula, code), TMessage::None) << formula;
  return code;
}

// Makes two failures comparable as text. A fault is raised again inside FaultText to obtain its
// wording. Otherwise the message text is used, or "success" when neither a fault nor a message is
// set.
std::string Describe(const TLaneFailure& failure) {
  if (failure.Fault) return FaultText([&] { RaiseFault(*failure.Fault); });
  return failure.Message == TMessage::None ? "success" : MessageText(failure.Message);
}

// Compares representations rather than values, so a NaN result matches a NaN result, and -0.0 and
// 0.0 count as different, which == would not do.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The surface point as a run evaluates it, one formula after the other.
TLaneFailure EvaluatePlainPoint(const TPostfix* codes, double r, double s, TPoint& point) {
  TFormulaVariables variables;
  variables.R = r;
  variables.S = s;
  double* coordinates[] = {&point.x, &point.y, &point.z};
  TLaneFailure failure;
  // Evaluates x, then y, then z, stopping at the first formula that sets a message or raises a
  // fault. The later formulas at that point are never evaluated, which is the order the block
  // evaluator must reproduce.
  for (int i = 0; i < 3; ++i) {
    try {
      *coordinates[i] = EvaluatePostfix(codes[i], variables, failure.Message);
    } catch (const TFloatingPointFault& fault) {
      // The fault is kept as its kind rather than rethrown, so the caller can compare it with the
      // failure the block evaluator reports.
      failure.Fault = fault.Kind();
    }
    if (failure.Failed()) break;
  }
  return failure;
}

struct TTriple {
  const char* X;
  const char* Y;
  const char* Z;
};

// The rows cover several cases: a formula that succeeds everywhere, message failures (ln, 1/s,
// sqrt), faults from exp, fa and ^, and "(r)(s)", which compiles but fails at evaluation.
const TTriple Triples[] = {
    {"sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)"},
    {"ln(r)", "1/s", "sqrt(r-s)"},
    {"exp(r)", "fa(s)", "r^s"},
    {"r", "arcsin(s)", "tan(r*s)"},
    {"(r)(s)", "1/0", "ln(0)"},
    {"r+s", "exp(s*r)", "(r)(s)"},
};

TEST(SurfacePointEvaluator, MatchesThePlainEvaluationPointByPoint) {
  // These 15 values give 225 (r, s) pairs. They include signed zeros, NaN, large arguments for fa
  // and exp, and 1e300, so every triple meets both successes and failures.
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 3.0, 12.0, 171.0, 2.5, 1e-16, 710.0,
                           1e300, -2.0, std::numeric_limits<double>::quiet_NaN()};
  std::vector<double> r;
  std::vector<double> s;
  for (const double a : values) {
    for (const double b : values) {
      r.push_back(a);
      s.push_back(b);
    }
  }
  const int count = static_cast<int>(r.size());
  for (const TTriple& triple : Triples) {
    SCOPED_TRACE(std::string(triple.X) + " | " + triple.Y + " | " + triple.Z);
    const TPostfix codes[] = {Compiled(triple.X), Compiled(triple.Y), Compiled(triple.Z)};
    TSurfacePointEvaluator evaluator(codes[0], codes[1], codes[2]);
    std::vector<TPoint> points(r.size());
    // From the first point, then again after every failing one.
    for (int start = 0; start < count;) {
      const TBlockOutcome outcome = evaluator.Evaluate(
          TFormulaVariables{}, r.data() + start, s.data() + start, count - start, points.data() + start);
      // Stays at count when no point fails. In that case outcome.Completed must equal count -
      // start.
      int failing = count;
      TLaneFailure expected;
      for (int i = start; i < count; ++i) {
        TPoint plain;
        expected = EvaluatePlainPoint(codes, r[static_cast<std::size_t>(i)],
                                      s[static_cast<std::size_t>(i)], plain);
        if (expected.Failed()) {
          failing = i;
          break;
        }
        const TPoint& block = points[static_cast<std::size_t>(i)];
        EXPECT_TRUE(SameBits(block.x, plain.x) && SameBits(block.y, plain.y) &&
                    SameBits(block.z, plain.z))
            << "point " << i;
      }
      // Completed counts the points before the first failing one. For example, start 10 with a
      // failure at 13 gives Completed 3. ASSERT is used because the restart index depends on this
      // value.
      ASSERT_EQ(start + outcome.Completed, failing);
      EXPECT_EQ(Describe(outcome.Failure), Describe(expected)) << "point " << failing;
      start = failing + 1;
    }
  }
}

TEST(SurfacePointEvaluator, TheFirstPointDecidesThenTheFirstFormulaAtIt) {
  // x faults at point 5, z has a message at point 3: point 3 comes first.
  const double r[] = {0, 1, 2, 3, 4, 1000, 6};
  const double s[] = {1, 1, 1, 0, 1, 1, 1};
  TPoint points[7];
  TSurfacePointEvaluator early(Compiled("exp(r)"), Compiled("s+1"), Compiled("1/s"));
  TBlockOutcome outcome = early.Evaluate(TFormulaVariables{}, r, s, 7, points);
  EXPECT_EQ(outcome.Completed, 3);
  EXPECT_EQ(outcome.Failure.Message, TMessage::DivisionByZero);
  // Points before the failing one are filled in. At point 2, r = 2 and s = 1 give exp(2), 2 and 1.
  EXPECT_EQ(points[2].x, std::exp(2.0));
  EXPECT_EQ(points[2].y, 2.0);
  EXPECT_EQ(points[2].z, 1.0);

  // At one point, x fails before y: both fail at point 3.
  TSurfacePointEvaluator both(Compiled("ln(s)"), Compiled("1/s"), Compiled("r"));
  // At point 3, s = 0 makes both ln(s) and 1/s fail. Because x comes first, its BadLogArgument is
  // the reported failure.
  outcome = both.Evaluate(TFormulaVariables{}, r, s, 7, points);
  EXPECT_EQ(outcome.Completed, 3);
  EXPECT_EQ(outcome.Failure.Message, TMessage::BadLogArgument);

  // y alone at point 3, x at point 5.
  TSurfacePointEvaluator later(Compiled("exp(r)"), Compiled("1/s"), Compiled("r"));
  outcome = later.Evaluate(TFormulaVariables{}, r, s, 7, points);
  EXPECT_EQ(outcome.Completed, 3);
  EXPECT_EQ(outcome.Failure.Message, TMessage::DivisionByZero);
  // With no zero in s, the only failure left is exp(1000) overflowing at point 5. That gives
  // Completed 5 and a fault instead of a message.
  const double noZero[] = {1, 1, 1, 1, 1, 1, 1};
  outcome = later.Evaluate(TFormulaVariables{}, r, noZero, 7, points);
  EXPECT_EQ(outcome.Completed, 5);
  EXPECT_EQ(outcome.Failure.Fault, TFaultKind::Overflow);
}

}  // namespace
