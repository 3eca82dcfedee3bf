// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "expr/Compile.h"
#include "render/SurfaceEvaluator.h"
#include "tests/FaultText.h"
#include "tests/support/PlainSurface.h"

namespace {

TRunParameters Surface(const std::string& x, const std::string& y, const std::string& z,
                       const std::optional<std::string>& colour = std::nullopt) {
  TRunParameters parameters;
  EXPECT_EQ(CompileExpression(x, parameters.CodeX), TMessage::None) << x;
  EXPECT_EQ(CompileExpression(y, parameters.CodeY), TMessage::None) << y;
  EXPECT_EQ(CompileExpression(z, parameters.CodeZ), TMessage::None) << z;
  if (colour) {
    parameters.RovColour = colour;
    EXPECT_EQ(CompileExpression(*colour, parameters.CodeColour), TMessage::None) << *colour;
  }
  return parameters;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// How the plain evaluation of one point ends: its values, or the formula
// that failed and its message or fault.
struct TPlainPoint {
  TPoint3D Point;
  double Colour = 0.0;
  bool Failed = false;
  TSurfaceFormula Formula = TSurfaceFormula::X;
  std::string Failure;
};

TPlainPoint PlainPoint(const TRunParameters& parameters, double r, double s, bool withColour) {
  TDraw3D view;
  view.R = r;
  view.S = s;
  TPlainPoint plain;
  const std::string fault = FaultText([&] {
    TMessage message = EvaluatePoint(view, parameters, plain.Point, plain.Formula);
    if (message == TMessage::None && withColour) {
      plain.Formula = TSurfaceFormula::Colour;
      message = EvaluateColour(view, parameters, plain.Colour);
    }
    plain.Failed = message != TMessage::None;
    if (plain.Failed) plain.Failure = MessageText(message);
  });
  if (fault != "no fault") {
    plain.Failed = true;
    plain.Failure = fault;
  }
  return plain;
}

std::string Describe(const TSurfaceOutcome& outcome) {
  const std::string fault = FaultText([&] { static_cast<void>(ReportedMessage(outcome)); });
  return fault != "no fault" ? fault : MessageText(ReportedMessage(outcome));
}

struct TCase {
  const char* X;
  const char* Y;
  const char* Z;
  const char* Colour;  // none: nullptr
  int ColourEvery;
};

const TCase Cases[] = {
    {"sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)", nullptr, 0},
    {"sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)", "r*s", 1},
    {"ln(r)", "1/s", "sqrt(r-s)", "ln(s)", 1},
    {"exp(r)", "fa(s)", "r^s", "1/(r-s)", 4},
    {"r", "arcsin(s)", "tan(r*s)", "sqrt(s)", 4},
    {"(r)(s)", "1/0", "ln(0)", nullptr, 0},
    {"r+s", "exp(s*r)", "(r)(s)", "exp(r)", 1},
    {"r", "s", "r*s", "ln(r)+sqrt(s)", 3},
};

// Every point against its plain evaluation, from the first point and again
// after every failing one, as the walks and the mesh go on.
TEST(SurfaceEvaluator, MatchesThePlainEvaluationPointByPoint) {
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 3.0, 12.0, 171.0, 2.5, 1e-16, 710.0,
                           1e300, -2.0, std::numeric_limits<double>::quiet_NaN()};
  std::vector<double> r;
  std::vector<double> s;
  for (int repeat = 0; repeat < 3; ++repeat)  // more than one block of lanes
    for (const double a : values)
      for (const double b : values) {
        r.push_back(a);
        s.push_back(b);
      }
  const int count = static_cast<int>(r.size());
  for (const TCase& test : Cases) {
    SCOPED_TRACE(std::string(test.X) + " | " + test.Y + " | " + test.Z + " | " +
                 (test.Colour ? test.Colour : "no colour") + " every " + std::to_string(test.ColourEvery));
    const TRunParameters parameters =
        Surface(test.X, test.Y, test.Z, test.Colour ? std::optional<std::string>(test.Colour) : std::nullopt);
    TSurfaceEvaluator evaluator(parameters);
    EXPECT_EQ(evaluator.Colouring(), test.Colour != nullptr);
    std::vector<TPoint3D> points(r.size());
    std::vector<double> colours(r.size());
    // A colour stride counts from the first point of each call: the calls
    // here start at a multiple of it, as the walks' plans do.
    for (int start = 0; start < count;) {
      const TSurfaceOutcome outcome = evaluator.Evaluate(r.data() + start, s.data() + start, count - start,
                                                         test.ColourEvery, points.data() + start,
                                                         colours.data() + start);
      int failing = count;
      TPlainPoint expected;
      for (int i = start; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool withColour = test.Colour != nullptr && test.ColourEvery > 0 && (i - start) % test.ColourEvery == 0;
        expected = PlainPoint(parameters, r[at], s[at], withColour);
        if (expected.Failed) {
          failing = i;
          break;
        }
        EXPECT_TRUE(SameBits(points[at].x, expected.Point.x) && SameBits(points[at].y, expected.Point.y) &&
                    SameBits(points[at].z, expected.Point.z))
            << "point " << i;
        if (withColour) {
          EXPECT_TRUE(SameBits(colours[at], expected.Colour)) << "colour at point " << i;
        }
      }
      ASSERT_EQ(start + outcome.Completed, failing);
      if (failing == count) break;
      EXPECT_EQ(Describe(outcome), expected.Failure) << "point " << failing;
      EXPECT_EQ(outcome.Formula, expected.Formula) << "point " << failing;
      // On from the next point, or with a colour stride the next point that
      // takes a colour, where a walk's next plan would start.
      start = failing + 1;
      if (test.ColourEvery > 1) start += (test.ColourEvery - start % test.ColourEvery) % test.ColourEvery;
    }
  }
}

TEST(SurfaceEvaluator, TheFirstPointDecidesThenTheFirstFormulaAtIt) {
  // x faults at point 5, z has a message at point 3: point 3 comes first.
  const double r[] = {0, 1, 2, 3, 4, 1000, 6};
  const double s[] = {1, 1, 1, 0, 1, 1, 1};
  TPoint3D points[7];
  double colours[7];
  TSurfaceEvaluator early(Surface("exp(r)", "s+1", "1/s"));
  TSurfaceOutcome outcome = early.Evaluate(r, s, 7, 0, points, colours);
  EXPECT_EQ(outcome.Completed, 3);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::Z);
  EXPECT_EQ(outcome.Failure.Message, TMessage::DivisionByZero);
  EXPECT_EQ(points[2].x, std::exp(2.0));
  EXPECT_EQ(points[2].y, 2.0);
  EXPECT_EQ(points[2].z, 1.0);

  // At one point, x fails before y: both fail at point 3.
  TSurfaceEvaluator both(Surface("ln(s)", "1/s", "r"));
  outcome = both.Evaluate(r, s, 7, 0, points, colours);
  EXPECT_EQ(outcome.Completed, 3);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::X);
  EXPECT_EQ(outcome.Failure.Message, TMessage::BadLogArgument);

  // y alone at point 3, x at point 5.
  TSurfaceEvaluator later(Surface("exp(r)", "1/s", "r"));
  outcome = later.Evaluate(r, s, 7, 0, points, colours);
  EXPECT_EQ(outcome.Completed, 3);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::Y);
  const double noZero[] = {1, 1, 1, 1, 1, 1, 1};
  outcome = later.Evaluate(r, noZero, 7, 0, points, colours);
  EXPECT_EQ(outcome.Completed, 5);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::X);
  EXPECT_EQ(outcome.Failure.Fault, TFaultKind::Overflow);
}

TEST(SurfaceEvaluator, TheColourFollowsTheSurfacePointAndOnlyWhereAPointTakesIt) {
  const double r[] = {0, 1, 2, 3, 4, 5, 6, 7};
  const double s[] = {0, 0, 0, 0, 0, 0, 0, 0};
  TPoint3D points[8];
  double colours[8];
  // The colour fails at r = 3 and r = 5 and z at r = 5: every fourth point
  // takes the colour, so only the failure at point 5, z's, counts.
  TSurfaceEvaluator odd(Surface("r", "s", "1/(r-5)", "1/(r-3)/(r-5)"));
  TSurfaceOutcome outcome = odd.Evaluate(r, s, 8, 4, points, colours);
  EXPECT_EQ(outcome.Completed, 5);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::Z);
  EXPECT_EQ(colours[0], 1.0 / 15);
  EXPECT_EQ(colours[4], -1.0);
  // Every point takes it: the colour at point 3 comes first.
  outcome = odd.Evaluate(r, s, 8, 1, points, colours);
  EXPECT_EQ(outcome.Completed, 3);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::Colour);
  // None does.
  outcome = odd.Evaluate(r, s, 8, 0, points, colours);
  EXPECT_EQ(outcome.Completed, 5);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::Z);

  double colour = 0.0;
  outcome = odd.EvaluateColour(3, 0, colour);
  EXPECT_EQ(outcome.Completed, 0);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::Colour);
  EXPECT_EQ(outcome.Failure.Message, TMessage::DivisionByZero);
  EXPECT_EQ(odd.EvaluateColour(4, 0, colour).Completed, 1);
  EXPECT_EQ(colour, -1.0);

  // Without a colour formula no point takes one, whatever the stride.
  TSurfaceEvaluator plain(Surface("r", "s", "1/(r-5)"));
  outcome = plain.Evaluate(r, s, 8, 1, points, colours);
  EXPECT_EQ(outcome.Completed, 5);
  EXPECT_EQ(outcome.Formula, TSurfaceFormula::Z);
}

// The run's T stands in every formula as its value written in place of the
// letter, bit for bit, at every point and in the colour alone; the plain
// evaluation takes it too.
TEST(SurfaceEvaluator, TheRunsTStandsInEveryFormula) {
  TRunParameters moved = Surface("r*T", "s-T", "T^2+r", "T/s");
  moved.VarT = -2.5;
  const TRunParameters written = Surface("r*(-2.5)", "s-(-2.5)", "(-2.5)^2+r", "(-2.5)/s");
  const double r[] = {0.0, 1.0, -3.5, 0.1, 7.0};
  const double s[] = {1.0, 0.5, 2.0, -0.3, 9.0};
  TPoint3D points[5];
  TPoint3D expectedPoints[5];
  double colours[5];
  double expectedColours[5];
  TSurfaceEvaluator evaluator(moved);
  TSurfaceEvaluator expected(written);
  ASSERT_EQ(evaluator.Evaluate(r, s, 5, 1, points, colours).Completed, 5);
  ASSERT_EQ(expected.Evaluate(r, s, 5, 1, expectedPoints, expectedColours).Completed, 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SameBits(points[i].x, expectedPoints[i].x) && SameBits(points[i].y, expectedPoints[i].y) &&
                SameBits(points[i].z, expectedPoints[i].z));
    EXPECT_TRUE(SameBits(colours[i], expectedColours[i]));
    const TPlainPoint plain = PlainPoint(moved, r[i], s[i], true);
    EXPECT_TRUE(SameBits(plain.Point.z, expectedPoints[i].z) && SameBits(plain.Colour, expectedColours[i]));
    double colour = 0.0;
    ASSERT_EQ(evaluator.EvaluateColour(r[i], s[i], colour).Completed, 1);
    EXPECT_TRUE(SameBits(colour, expectedColours[i]));
  }
  EXPECT_EQ(points[1].z, 7.25);
}

}  // namespace
