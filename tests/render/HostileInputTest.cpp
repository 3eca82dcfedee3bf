// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input through whole headless runs: every row states how each
// method must end (completed, a message in the error box, or a fault that
// escapes the run), what the picture holds afterwards, and that a run that
// does not complete keeps both stored durations and both time read-outs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "tests/render/RunFixture.h"

namespace {

enum class TMethod { Sort, Layers };
enum class TEnd { Completed, Message, Fault };

// What the picture holds after the run.
enum class TPicture {
  Kept,         // the picture from before the run: it stopped before clearing
  Cleared,      // the background colour only
  AsBaseline,   // exactly the picture of the unchanged panel
  Painted,      // a surface was painted
  OriginPixel,  // one black pixel where the origin lands, (250, 268)
};

struct TOutcome {
  TEnd End;
  TPicture Picture;
  std::string Text;  // the message or the fault's text
};

TOutcome Completed(TPicture picture) { return {TEnd::Completed, picture, {}}; }
TOutcome Message(std::string text) { return {TEnd::Message, TPicture::Cleared, std::move(text)}; }
TOutcome Fault(std::string text, TPicture picture) { return {TEnd::Fault, picture, std::move(text)}; }

const std::string BadExpression = "Chybny vyraz";
const std::string Overflow = "Floating point overflow";
const std::string DivisionByZero = "Floating point division by zero";
const std::string InvalidOperation = "Invalid floating point operation";

using TField = TFieldText;

struct TRow {
  const char* Name;
  std::vector<std::pair<TField, std::string>> Fields;
  TOutcome Sort;
  TOutcome Layers;
};

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The default torus on a coarser grid, so that every row runs fast.
TPanelTexts SmallTorus() {
  TPanelTexts panel;
  panel.Surface.SegmR = "12";
  panel.Surface.SegmS = "6";
  return panel;
}

// Every row starts from a program that has run both methods on the small
// torus.
class THostileInput : public TRunFixture {
protected:
  void SetUp() override {
    Texts = SmallTorus();
    ASSERT_EQ(RunSort(), "");
    BaselineSort = View.Image;
    BaselineSortEye = View.Eye;
    ASSERT_EQ(RunLayers(), "");
    BaselineLayers = View.Image;
    BaselineSlabs = Stats().Slabs;
    ASSERT_TRUE(Host.Errors.empty());
    ASSERT_GT(BaselineSlabs, 0);
  }

  // Durations and read-outs as earlier runs might have left them, which a
  // run can only replace by completing.
  void SetEarlierTimes() {
    Renderer.RunParameters().TimeSort = 0.125;
    Renderer.RunParameters().TimeLayer = 0.25;
    Host.SortTime = "125";
    Host.LayerTime = "250";
  }

  std::string Run(TMethod method) { return method == TMethod::Sort ? RunSort() : RunLayers(); }

  bool SameImage(const TImage& a, const TImage& b) const {
    for (int y = 0; y < a.Height(); ++y)
      if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<std::size_t>(a.Width()) * 3) != 0)
        return false;
    return true;
  }

  void Check(TMethod method, const TOutcome& expected, const TImage& before) {
    const std::string fault = Run(method);
    const bool sort = method == TMethod::Sort;
    switch (expected.End) {
    case TEnd::Completed:
      EXPECT_EQ(fault, "");
      EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
      EXPECT_TRUE(Stats().Completed);
      break;
    case TEnd::Message:
      EXPECT_EQ(fault, "");
      ASSERT_EQ(Host.Errors.size(), 1u);
      EXPECT_EQ(Host.Errors[0], expected.Text);
      break;
    case TEnd::Fault:
      // Shown once, like a message.
      EXPECT_EQ(fault, expected.Text);
      ASSERT_EQ(Host.Errors.size(), 1u);
      EXPECT_EQ(Host.Errors[0], expected.Text);
      break;
    }

    const double duration = sort ? Renderer.RunParameters().TimeSort : Renderer.RunParameters().TimeLayer;
    const std::string& readOut = sort ? Host.SortTime : Host.LayerTime;
    // The other method's duration and read-out are never touched.
    EXPECT_EQ(sort ? Renderer.RunParameters().TimeLayer : Renderer.RunParameters().TimeSort, sort ? 0.25 : 0.125);
    EXPECT_EQ(sort ? Host.LayerTime : Host.SortTime, sort ? "250" : "125");
    if (expected.End == TEnd::Completed) {
      EXPECT_EQ(duration, Stats().Seconds);
      EXPECT_EQ(readOut, FormatMilliseconds(duration));
    } else {
      EXPECT_FALSE(Stats().Completed);
      EXPECT_EQ(duration, sort ? 0.125 : 0.25);
      EXPECT_EQ(readOut, sort ? "125" : "250");
      // No slab or cell batch that was not finished reaches the screen.
      if (!sort) {
        EXPECT_EQ(Host.Repaints, Stats().Slabs);
      }
    }

    switch (expected.Picture) {
    case TPicture::Kept:
      EXPECT_TRUE(SameImage(View.Image, before));
      EXPECT_EQ(Host.MessageRounds, 0);
      EXPECT_FALSE(Host.ViewShown);
      break;
    case TPicture::Cleared:
      EXPECT_EQ(PaintedPixels(), 0);
      EXPECT_EQ(Host.Repaints, 0);
      EXPECT_TRUE(Host.ViewShown);
      break;
    case TPicture::AsBaseline:
      EXPECT_TRUE(SameImage(View.Image, sort ? BaselineSort : BaselineLayers));
      break;
    case TPicture::Painted:
      EXPECT_GT(PaintedPixels(), 0);
      break;
    case TPicture::OriginPixel: {
      EXPECT_EQ(PaintedPixels(), 1);
      const std::uint8_t* pixel = View.Image.ScanLine(268) + 250 * 3;
      EXPECT_EQ(pixel[0], EdgeColour.Blue);
      EXPECT_EQ(pixel[1], EdgeColour.Green);
      EXPECT_EQ(pixel[2], EdgeColour.Red);
      break;
    }
    }
  }

  // Runs Sort and then Layers on the changed panel, each from where the
  // previous run left the program, as two clicks would.
  void RunRow(const TPanelTexts& panel, const TOutcome& sort, const TOutcome& layers) {
    for (const TMethod method : {TMethod::Sort, TMethod::Layers}) {
      SCOPED_TRACE(method == TMethod::Sort ? "Sort" : "Layers");
      const TImage before = View.Image;
      Texts = panel;
      Host.Errors.clear();
      Host.Repaints = 0;
      Host.MessageRounds = 0;
      Host.ViewShown = false;
      SetEarlierTimes();
      Check(method, method == TMethod::Sort ? sort : layers, before);
    }
  }

  void RunRow(const TRow& row) {
    TPanelTexts panel = SmallTorus();
    for (const auto& [field, text] : row.Fields) FieldText(panel, field) = text;
    RunRow(panel, row.Sort, row.Layers);
  }

  TImage BaselineSort;
  TImage BaselineLayers;
  TPoint3D BaselineSortEye;
  long long BaselineSlabs = 0;
};

TEST_F(THostileInput, Formulas) {
  const std::string manyItems = Repeated("+r", 5000);
  const std::string tinyNumber = "2*sin(s)+0." + std::string(9988, '0') + "1";
  const std::string hugeNumber = "1" + std::string(9999, '0');
  for (const std::string* formula : {&manyItems, &tinyNumber, &hugeNumber}) ASSERT_EQ(formula->size(), 10000u);

  const TRow rows[] = {
      // 5,000 operands and 4,999 operators: far beyond the 255 items of a
      // compiled formula. (The leading "+" is a sign and leaves no item.)
      {"10,000 characters, too many items",
       {{&TSurfaceTexts::RovX, manyItems}},
       Message(BadExpression), Message(BadExpression)},
      // One number token of 9,991 characters, 1e-9989: below the double
      // range it is 0, and adding 0 leaves z exactly as it was.
      {"10,000 characters, one number that underflows",
       {{&TSurfaceTexts::RovZ, tinyNumber}},
       Completed(TPicture::AsBaseline), Completed(TPicture::AsBaseline)},
      // 10^9999 cannot be stored as a double: the compilation of step 9
      // faults after the clear of step 5.
      {"10,000 characters, one number beyond the double range",
       {{&TSurfaceTexts::RovX, hugeNumber}},
       Fault(Overflow, TPicture::Cleared), Fault(Overflow, TPicture::Cleared)},
      // Around 2*sin(s) the compiler keeps "*", SIN and the function's "("
      // pending, so 252 parentheses make exactly the 255 entries the
      // operator stack holds, and 253 make one too many.
      {"252 nested parentheses",
       {{&TSurfaceTexts::RovZ, std::string(252, '(') + "2*sin(s)" + std::string(252, ')')}},
       Completed(TPicture::AsBaseline), Completed(TPicture::AsBaseline)},
      {"253 nested parentheses",
       {{&TSurfaceTexts::RovZ, std::string(253, '(') + "2*sin(s)" + std::string(253, ')')}},
       Message(BadExpression), Message(BadExpression)},
      {"300 nested parentheses",
       {{&TSurfaceTexts::RovX, std::string(300, '(') + "r" + std::string(300, ')')}},
       Message(BadExpression), Message(BadExpression)},
      // 2*sin(s) is 4 items (2 S SIN *), each "+0" adds 2 and "+abs(0)" 3
      // (0 ABS +): 4 + 248 + 3 = 255 items, the most a compiled formula
      // holds before its end marker; abs(abs(0)) makes it 256.
      {"a postfix form of 255 items",
       {{&TSurfaceTexts::RovZ, "2*sin(s)" + Repeated("+0", 124) + "+abs(0)"}},
       Completed(TPicture::AsBaseline), Completed(TPicture::AsBaseline)},
      {"a postfix form of 256 items",
       {{&TSurfaceTexts::RovZ, "2*sin(s)" + Repeated("+0", 124) + "+abs(abs(0))"}},
       Message(BadExpression), Message(BadExpression)},
      // 13! = 6227020800 needs 33 bits; the double product is exact, so the
      // difference is 0. A 32-bit product would wrap to 1932053504.
      {"fa(13)",
       {{&TSurfaceTexts::RovZ, "2*sin(s)+(fa(13)-6227020800)"}},
       Completed(TPicture::AsBaseline), Completed(TPicture::AsBaseline)},
      // 170! is about 7.3e306, still a double; the quotient is exactly 1.
      {"fa(170)",
       {{&TSurfaceTexts::RovZ, "2*sin(s)*(fa(170)/fa(170))"}},
       Completed(TPicture::AsBaseline), Completed(TPicture::AsBaseline)},
      // 171! exceeds the double range. The first evaluation faults: in the
      // fill for Sort and in the first pass for Layers, before any painting.
      {"fa(171)",
       {{&TSurfaceTexts::RovZ, "2*sin(s)+fa(171)"}},
       Fault(Overflow, TPicture::Cleared), Fault(Overflow, TPicture::Cleared)},
      // A whole argument within 32 bits: the product leaves the double range
      // at 171 and the fault ends the loop there, long before 10^9 steps.
      {"fa(1000000000)",
       {{&TSurfaceTexts::RovZ, "2*sin(s)+fa(1000000000)"}},
       Fault(Overflow, TPicture::Cleared), Fault(Overflow, TPicture::Cleared)},
      // The same number with an exponent: the lone E is no name.
      {"fa(1e9)",
       {{&TSurfaceTexts::RovZ, "fa(1e9)"}},
       Message(BadExpression), Message(BadExpression)},
      // Beyond 32 bits the argument cannot be rounded to an integer.
      {"fa(10000000000)",
       {{&TSurfaceTexts::RovZ, "fa(10000000000)"}},
       Fault(InvalidOperation, TPicture::Cleared), Fault(InvalidOperation, TPicture::Cleared)},
      {"exp(1000)",
       {{&TSurfaceTexts::RovX, "exp(1000)"}},
       Fault(Overflow, TPicture::Cleared), Fault(Overflow, TPicture::Cleared)},
      // Underflow passes silently: e^-1000 is 0.
      {"exp(-1000)",
       {{&TSurfaceTexts::RovZ, "2*sin(s)+exp(-1000)"}},
       Completed(TPicture::AsBaseline), Completed(TPicture::AsBaseline)},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    RunRow(row);
  }
}

TEST_F(THostileInput, FactorialsBeyondTwelveAreComputedInDoubles) {
  // The runs above show that fa(13) is exact and fa(170) finite; here the
  // value of fa(170) itself, against the gamma function.
  TPostfix code;
  ASSERT_EQ(CompileExpression("fa(170)", code), TMessage::None);
  TFormulaVariables variables;
  TMessage message = TMessage::None;
  const double value = EvaluatePostfix(code, variables, message);
  EXPECT_EQ(message, TMessage::None);
  EXPECT_NEAR(value / std::tgamma(171.0), 1.0, 1e-13);
}

TEST_F(THostileInput, NumberFields) {
  const TRow rows[] = {
      // Reading stops at the fault, before the start time is taken: nothing
      // is cleared or shown (the panel's checks below show which fields
      // were read).
      {"1e400 as the distance",
       {{&TViewTexts::D, "1e400"}},
       Fault(Overflow, TPicture::Kept), Fault(Overflow, TPicture::Kept)},
      // 1e-400 is read as 0, which is the default lower limit of r.
      {"1e-400 as the lower limit of r",
       {{&TSurfaceTexts::R1, "1e-400"}},
       Completed(TPicture::AsBaseline), Completed(TPicture::AsBaseline)},
      // 1e10 segments do not fit 32 bits: the truncation faults.
      {"1e10 segments of r",
       {{&TSurfaceTexts::SegmR, "1e10"}},
       Fault(InvalidOperation, TPicture::Kept), Fault(InvalidOperation, TPicture::Kept)},
      // As a distance 1e10 is a valid, very distant eye.
      {"1e10 as the distance",
       {{&TViewTexts::D, "1e10"}},
       Completed(TPicture::Painted), Completed(TPicture::Painted)},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    RunRow(row);
  }
}

TEST_F(THostileInput, AFieldThatFaultsLeavesTheFieldsBeforeItReadAndTheRestAsTheyWere) {
  TPanelTexts panel = SmallTorus();
  panel.View.X1 = "-8";   // read first
  panel.View.Alfa = "40";  // read just before the distance
  panel.View.D = "1e400";
  Texts = panel;
  EXPECT_EQ(RunSort(), Overflow);
  EXPECT_EQ(View.X1, -8.0);
  EXPECT_EQ(Renderer.RunParameters().Alfa, 40.0);
  EXPECT_EQ(View.Dist, 15.0);

  // The first field faults: every field keeps what the run before read.
  panel = SmallTorus();
  panel.View.X1 = "1e400";
  panel.Surface.R2 = "5";
  Texts = panel;
  EXPECT_EQ(RunLayers(), Overflow);
  EXPECT_EQ(View.X1, -8.0);
  EXPECT_EQ(View.R2, 6.28);

  panel = SmallTorus();
  panel.Surface.S2 = "6";
  panel.Surface.SegmR = "1e10";
  panel.Surface.SegmS = "3";
  Texts = panel;
  EXPECT_EQ(RunSort(), InvalidOperation);
  EXPECT_EQ(View.S2, 6.0);
  EXPECT_EQ(Renderer.RunParameters().SegmR, 12);
  EXPECT_EQ(Renderer.RunParameters().SegmS, 6);
}

TEST_F(THostileInput, SegmentCountsAndRanges) {
  const TRow rows[] = {
      // The division of step 8 faults after the clear of step 5 and before
      // the formulas are compiled, so the bad y formula is never seen.
      {"0 segments",
       {{&TSurfaceTexts::SegmR, "0"}, {&TSurfaceTexts::RovY, "cos(r"}},
       Fault(DivisionByZero, TPicture::Cleared), Fault(DivisionByZero, TPicture::Cleared)},
      // A negative step from 3.14 never passes 6.28.
      {"-1 segments",
       {{&TSurfaceTexts::SegmS, "-1"}},
       Message(WalkRefusal('s', 3.14, 6.28, -1)), Message(WalkRefusal('s', 3.14, 6.28, -1))},
      {"-2147483648 segments",
       {{&TSurfaceTexts::SegmR, "-2147483648"}},
       Message(WalkRefusal('r', 0, 6.28, -2147483647 - 1)),
       Message(WalkRefusal('r', 0, 6.28, -2147483647 - 1))},
      {"2147483648 segments",
       {{&TSurfaceTexts::SegmR, "2147483648"}},
       Fault(InvalidOperation, TPicture::Kept), Fault(InvalidOperation, TPicture::Kept)},
      // 2^31 values of r and of s: more cells than the store holds. Layers
      // stores none, but its first walk alone would take years.
      {"2147483647 segments each way",
       {{&TSurfaceTexts::SegmR, "2147483647"}, {&TSurfaceTexts::SegmS, "2147483647"}},
       Message(StoreRefusal()), Message(GridRefusal(2147483648.0 * 2147483648.0, TSweepLimits{}))},
      // Backwards with one segment the first step lands exactly on the
      // upper limit (6.28 - 6.28 = 0, and 0 <= 0 goes on), and every later
      // one below it: the walk would never end.
      {"r backwards in one segment",
       {{&TSurfaceTexts::R1, "6.28"}, {&TSurfaceTexts::R2, "0"}, {&TSurfaceTexts::SegmR, "1"}},
       Message(WalkRefusal('r', 6.28, 0, 1)), Message(WalkRefusal('r', 6.28, 0, 1))},
      {"s backwards in one segment",
       {{&TSurfaceTexts::S1, "6.28"}, {&TSurfaceTexts::S2, "3.14"}, {&TSurfaceTexts::SegmS, "1"}},
       Message(WalkRefusal('s', 6.28, 3.14, 1)), Message(WalkRefusal('s', 6.28, 3.14, 1))},
      {"equal limits",
       {{&TSurfaceTexts::R1, "2"}, {&TSurfaceTexts::R2, "2"}},
       Message(WalkRefusal('r', 2, 2, 12)), Message(WalkRefusal('r', 2, 2, 12))},
      // 0 / 0 is an invalid operation rather than a division by zero.
      {"equal limits in 0 segments",
       {{&TSurfaceTexts::S1, "2"}, {&TSurfaceTexts::S2, "2"}, {&TSurfaceTexts::SegmS, "0"}},
       Fault(InvalidOperation, TPicture::Cleared), Fault(InvalidOperation, TPicture::Cleared)},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    RunRow(row);
  }
}

TEST_F(THostileInput, OneSegmentEachWay) {
  // r takes 0 and 6.28 and s takes 3.14 and 6.28: 4 cells. Their corners
  // lie within about 6.4 of the origin in depth, less than the slab step of
  // 2 x 6.28, so Layers sweeps one slab and paints every cell once.
  TPanelTexts panel = SmallTorus();
  panel.Surface.SegmR = "1";
  panel.Surface.SegmS = "1";
  RunRow(panel, Completed(TPicture::Painted), Completed(TPicture::Painted));
  EXPECT_EQ(Stats().GridPoints, 4);
  EXPECT_EQ(Stats().Slabs, 1);
  EXPECT_EQ(Stats().CellsPainted, 4);
  EXPECT_EQ(Host.Repaints, 1);

  Texts = panel;
  Host.Repaints = 0;
  ASSERT_EQ(RunSort(), "");
  EXPECT_EQ(Stats().CellsPainted, 4);
  EXPECT_EQ(Host.Repaints, 1);
}

TEST_F(THostileInput, ViewAngles) {
  const TRow rows[] = {
      // Alfa 0 makes W.y zero, Beta 0 makes W.z zero: the reciprocal of the
      // trace point faults after the clear.
      {"horizontal angle 0",
       {{&TViewTexts::Alfa, "0"}},
       Fault(DivisionByZero, TPicture::Cleared), Fault(DivisionByZero, TPicture::Cleared)},
      {"vertical angle 0",
       {{&TViewTexts::Beta, "0"}},
       Fault(DivisionByZero, TPicture::Cleared), Fault(DivisionByZero, TPicture::Cleared)},
      {"horizontal angle -30", {{&TViewTexts::Alfa, "-30"}}, Completed(TPicture::Painted),
       Completed(TPicture::Painted)},
      {"vertical angle -30", {{&TViewTexts::Beta, "-30"}}, Completed(TPicture::Painted),
       Completed(TPicture::Painted)},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    RunRow(row);
  }
}

// The view set-up's cosine of the angle at W between the images of two axes,
// worked out along its steps: fold the horizontal angle into the first
// quadrant, take the trace points where the plane W.X = 1 cuts the axes, and
// form (Dot(U, V) / Norm(U)) / Norm(V).
struct TAxisCosines {
  double XZ = 0.0;
  double YZ = 0.0;
};

TAxisCosines AxisCosines(double alfa, double beta) {
  const auto radians = [](double degrees) {
    return static_cast<double>(std::numbers::pi_v<long double> * static_cast<long double>(degrees) *
                               (1.0L / 180.0L));
  };
  double folded = alfa;
  if (folded > 90) folded -= 90;
  if (folded > 90) folded -= 90;
  const double a = radians(folded);
  const double b = radians(beta);
  const TPoint3D w{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
  const TPoint3D traceX{1 / w.x, 0, 0};
  const TPoint3D traceY{0, 1 / w.y, 0};
  const TPoint3D traceZ{0, 0, 1 / w.z};
  const auto towards = [&w](TPoint3D p) { return TPoint3D{p.x - w.x, p.y - w.y, p.z - w.z}; };
  const auto cosine = [](TPoint3D u, TPoint3D v) {
    const double dot = u.x * v.x + u.y * v.y + u.z * v.z;
    return dot / std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z) /
           std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  };
  return {cosine(towards(traceX), towards(traceZ)), cosine(towards(traceY), towards(traceZ))};
}

TEST_F(THostileInput, HorizontalAnglesOnMultiplesOf90) {
  // For a folded angle of 90 (Alfa 90, 180, 270) the images of the y and z
  // axes are parallel, and for 180 (Alfa 360) those of x and z: the cosine
  // at W is -1 in exact arithmetic, and 1 - cosine^2 goes under a square root
  // that is not clamped. Whether rounding leaves it at 0 or just below
  // decides between a picture and the invalid-operation fault. At the
  // default Beta of 25 the cosine rounds to -1 exactly; at -30 it rounds to
  // -1 - 2^-52 and the square root faults.
  struct TAngleCase {
    const char* Alfa;
    const char* Beta;
    bool Faults;
  };
  const TAngleCase cases[] = {
      {"90", "25", false},  {"180", "25", false},  {"270", "25", false}, {"360", "25", false},
      {"90", "-30", true},  {"180", "-30", true},  {"360", "-30", true},
  };
  for (const TAngleCase& c : cases) {
    SCOPED_TRACE(std::string("Alfa ") + c.Alfa + ", Beta " + c.Beta);
    const double alfa = std::stod(c.Alfa);
    const double beta = std::stod(c.Beta);
    const TAxisCosines cosines = AxisCosines(alfa, beta);
    const double folded = alfa > 180 ? alfa - 180 : alfa > 90 ? alfa - 90 : alfa;
    const double parallel = folded == 90 ? cosines.YZ : cosines.XZ;
    ASSERT_EQ(c.Faults, 1 - parallel * parallel < 0) << parallel;

    TPanelTexts panel = SmallTorus();
    panel.View.Alfa = c.Alfa;
    panel.View.Beta = c.Beta;
    if (c.Faults) {
      RunRow(panel, Fault(InvalidOperation, TPicture::Cleared), Fault(InvalidOperation, TPicture::Cleared));
      continue;
    }
    RunRow(panel, Completed(TPicture::Painted), Completed(TPicture::Painted));
    // The picture axes are those of the closed form: u = (-sin a, cos a, 0)
    // and v = Normal x u.
    const double a = alfa * std::numbers::pi / 180;
    const double b = beta * std::numbers::pi / 180;
    EXPECT_NEAR(View.Proj[0][0], -std::sin(a), 1e-12);
    EXPECT_NEAR(View.Proj[0][1], -std::cos(a) * std::sin(b), 1e-12);
    EXPECT_NEAR(View.Proj[1][0], std::cos(a), 1e-12);
    EXPECT_NEAR(View.Proj[1][1], -std::sin(a) * std::sin(b), 1e-12);
    EXPECT_NEAR(View.Proj[2][0], 0.0, 1e-12);
    EXPECT_NEAR(View.Proj[2][1], std::cos(b), 1e-12);
  }
}

TEST_F(THostileInput, DistanceZeroPutsTheEyeAtTheOriginAndEveryPointOnIt) {
  // With the eye at the origin the projection's numerator -Normal.Eye is 0,
  // so t = 0 and every point lands on the origin of the picture plane, pixel
  // (250, 268) for the default window. Every cell collapses onto that pixel
  // and ends with a black edge drawn over it. The depth order does not
  // depend on the distance, so Layers sweeps as many slabs as before.
  TPanelTexts panel = SmallTorus();
  panel.View.D = "0";
  RunRow(panel, Completed(TPicture::OriginPixel), Completed(TPicture::OriginPixel));
  EXPECT_EQ(Stats().Slabs, BaselineSlabs);
  EXPECT_EQ(View.Eye.x, 0.0);
  EXPECT_EQ(View.Eye.y, 0.0);
  EXPECT_EQ(View.Eye.z, 0.0);
}

TEST_F(THostileInput, NegativeDistancePutsTheEyeBehindThePicturePlane) {
  // The eye moves to the mirror point through the origin while the normal
  // and the picture axes stay: the surface is seen from the far side. Every
  // point of the torus lies within 6.4 of the origin, so t = 15 / (15 +
  // Normal.P) stays positive and finite and both methods paint. Layers
  // still takes larger depths as nearer, which now paints the slabs from
  // the near side first; that is the method's rule, not a fault.
  TPanelTexts panel = SmallTorus();
  panel.View.D = "-15";
  RunRow(panel, Completed(TPicture::Painted), Completed(TPicture::Painted));
  EXPECT_EQ(View.Eye.x, -BaselineSortEye.x);
  EXPECT_EQ(View.Eye.y, -BaselineSortEye.y);
  EXPECT_EQ(View.Eye.z, -BaselineSortEye.z);
}

TEST_F(THostileInput, AWindowOfNoWidth) {
  // SetWindow divides by X2 - X1 after the clear, so SetView is not reached:
  // the eye stays where the 30-degree view put it, although 40 was read.
  TPanelTexts panel = SmallTorus();
  panel.View.X1 = "3";
  panel.View.X2 = "3";
  panel.View.Alfa = "40";
  RunRow(panel, Fault(DivisionByZero, TPicture::Cleared), Fault(DivisionByZero, TPicture::Cleared));
  EXPECT_EQ(Renderer.RunParameters().Alfa, 40.0);
  EXPECT_EQ(View.Eye.x, BaselineSortEye.x);
  EXPECT_EQ(View.Eye.y, BaselineSortEye.y);
  EXPECT_EQ(View.Eye.z, BaselineSortEye.z);
}

TEST_F(THostileInput, AWindowSoSmallThatPixelsLeave32Bits) {
  // 1e-9 across: 5e11 pixels per unit, so any point farther than 0.0043
  // from the picture's origin has a pixel beyond 32 bits. Each triangle and
  // line computes all its pixels before it draws, so the first fault comes
  // before a single pixel is written: Sort faults on its first (farthest)
  // cell, Layers on the first cell of its first slab.
  TPanelTexts panel = SmallTorus();
  panel.View.X1 = "0";
  panel.View.X2 = "0.000000001";
  panel.View.Y1 = "0";
  panel.View.Y2 = "0.000000001";
  RunRow(panel, Fault(InvalidOperation, TPicture::Cleared), Fault(InvalidOperation, TPicture::Cleared));
}

TEST_F(THostileInput, ASurfaceThroughTheEye) {
  // A plane through the eye, with the eye at the grid point r = s = 0 of a
  // grid of 2 x 2 values (-1 and 0 each way): all four cells have the eye
  // as a corner. There the projection's denominator (P - Eye).Normal is
  // exactly 0 while its numerator is -15, a division by zero. Both methods
  // meet it in their first painted cell, the one at r = s = -1 (the
  // farthest for Sort, the first of the walk and of the lowest depth for
  // Layers), whose first triangle ends at the eye: nothing is painted.
  const auto exact = [](double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return std::string(text);
  };
  ASSERT_GT(BaselineSortEye.x, 0.0);
  ASSERT_GT(BaselineSortEye.y, 0.0);
  ASSERT_GT(BaselineSortEye.z, 0.0);
  TPanelTexts panel = SmallTorus();
  panel.Surface.RovX = exact(BaselineSortEye.x) + "+r";
  panel.Surface.RovY = exact(BaselineSortEye.y) + "+s";
  panel.Surface.RovZ = exact(BaselineSortEye.z);
  panel.Surface.R1 = "-1";
  panel.Surface.R2 = "0";
  panel.Surface.SegmR = "1";
  panel.Surface.S1 = "-1";
  panel.Surface.S2 = "0";
  panel.Surface.SegmS = "1";
  RunRow(panel, Fault(DivisionByZero, TPicture::Cleared), Fault(DivisionByZero, TPicture::Cleared));
}

}  // namespace
