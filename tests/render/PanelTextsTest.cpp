// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/FloatingPointFault.h"
#include "render/PanelTexts.h"

namespace {

TEST(ReadParameters, CopiesTheDefaultsIntoTheViewAndTheRunParameters) {
  TDraw3D view;
  TRunParameters parameters;
  ReadParameters(TPanelTexts{}, view, parameters);
  EXPECT_EQ(view.X1, -7.0);
  EXPECT_EQ(view.X2, 7.0);
  EXPECT_EQ(view.Y1, -6.5);
  EXPECT_EQ(view.Y2, 7.5);
  EXPECT_EQ(view.R1, 0.0);
  EXPECT_EQ(view.R2, 6.28);
  EXPECT_EQ(view.S1, 3.14);
  EXPECT_EQ(view.S2, 6.28);
  EXPECT_EQ(parameters.SegmR, 40);
  EXPECT_EQ(parameters.SegmS, 20);
  EXPECT_EQ(parameters.RovX, "sin(r)*(4+2*cos(s))");
  EXPECT_EQ(parameters.RovY, "cos(r)*(4+2*cos(s))");
  EXPECT_EQ(parameters.RovZ, "2*sin(s)");
  EXPECT_EQ(parameters.Alfa, 30.0);
  EXPECT_EQ(parameters.Beta, 25.0);
  EXPECT_EQ(view.Dist, 15.0);
}

TEST(ReadParameters, TruncatesSegmentCountsAndPassesFormulasUnchanged) {
  TPanelTexts texts;
  texts.Surface.SegmR = "40.9";
  texts.Surface.SegmS = "-3.7";
  texts.Surface.RovX = " sin(r)";
  texts.Surface.RovY = "";
  texts.View.X1 = "-7 ";
  texts.Surface.R1 = " 12";
  TDraw3D view;
  TRunParameters parameters;
  ReadParameters(texts, view, parameters);
  EXPECT_EQ(parameters.SegmR, 40);
  EXPECT_EQ(parameters.SegmS, -3);
  EXPECT_EQ(parameters.RovX, " sin(r)");
  EXPECT_EQ(parameters.RovY, "");
  EXPECT_EQ(view.X1, -7.0);
  EXPECT_EQ(view.R1, 12.0);
}

TEST(ReadParameters, AFailingFieldKeepsTheEarlierNewValuesAndTheLaterOldOnes) {
  TDraw3D view;
  TRunParameters parameters;
  parameters.SegmS = 99;
  parameters.Alfa = 99;
  TPanelTexts texts;
  texts.Surface.SegmR = "1e10";
  try {
    ReadParameters(texts, view, parameters);
    FAIL() << "no fault";
  } catch (const TFloatingPointFault& fault) {
    EXPECT_STREQ(fault.what(), "Invalid floating point operation");
  }
  EXPECT_EQ(view.S2, 6.28);
  EXPECT_EQ(parameters.SegmS, 99);
  EXPECT_EQ(parameters.Alfa, 99.0);

  texts = TPanelTexts{};
  texts.View.X2 = "1e400";
  EXPECT_THROW(ReadParameters(texts, view, parameters), TFloatingPointFault);

  texts = TPanelTexts{};
  texts.Surface.R2 = "6,28";
  try {
    ReadParameters(texts, view, parameters);
    FAIL() << "accepted";
  } catch (const TInputError& error) {
    EXPECT_EQ(error.Field(), "r to");
    EXPECT_EQ(std::string(error.what()), "r to: \"6,28\" is not a number");
  }
  EXPECT_EQ(view.R1, 0.0);
}

}  // namespace

namespace {

// What the top-edge field shows after SetY2, or the text of the error it
// raises instead.
struct TTopEdgeCase {
  const char* X1;
  const char* X2;
  const char* Y1;
  int Width;
  int Height;
  const char* Shown;
  double Y2;  // the top edge stored in the view; unused on an error
};

// Y2 = Y1 + height * (X2 - X1) / width, written with two decimals, halves
// away from zero and the sign kept on a negative value that rounds to zero.
const TTopEdgeCase TopEdgeCases[] = {
    {"-7", "7", "-6.5", 500, 500, "7.50", 7.5},
    {"-7", "7", "-6.5", 600, 500, "5.17", 14.0 * 500 / 600 - 6.5},
    {"0", "0.125", "0", 500, 500, "0.13", 0.125},
    {"0.125", "0", "0", 500, 500, "-0.13", -0.125},
    {"0", "-0.001", "0", 500, 500, "-0.00", -0.001},
    {"-10", "10", "-5", 500, 500, "15.00", 15.0},
    {"0", "1", "0", 300, 500, "1.67", 500.0 / 300},
    // Each edge names itself when its text is no number.
    {"1.5x", "7", "-6.5", 500, 500, "Scale x (left): \"1.5x\" is not a number", 0},
    {"abc", "7", "-6.5", 500, 500, "Scale x (left): \"abc\" is not a number", 0},
    {"-7", "2,5", "-6.5", 500, 500, "Scale x (right): \"2,5\" is not a number", 0},
    {"-7", "7", "abc", 500, 500, "Scale y (bottom): \"abc\" is not a number", 0},
    {"-7", "7", "1e400", 500, 500, "Floating point overflow", 0},
    // Each edge fits a double, the top edge computed from them does not.
    {"-1e308", "1e308", "0", 500, 500, "Floating point overflow", 0},
};

TEST(SetY2, GivesTheWindowTheShapeOfTheClientAreaOrSaysWhyNot) {
  for (const TTopEdgeCase& c : TopEdgeCases) {
    SCOPED_TRACE(std::string(c.X1) + " " + c.X2 + " " + c.Y1 + " " + std::to_string(c.Width) +
                 "x" + std::to_string(c.Height));
    TPanelTexts texts;
    texts.View.X1 = c.X1;
    texts.View.X2 = c.X2;
    texts.View.Y1 = c.Y1;
    TDraw3D view;
    std::string shown;
    bool failed = true;
    try {
      shown = SetY2(texts, c.Width, c.Height, view);
      failed = false;
    } catch (const TInputError& error) {
      shown = error.what();
    } catch (const TFloatingPointFault& fault) {
      shown = fault.what();
    }
    EXPECT_EQ(shown, c.Shown);
    if (!failed) {
      EXPECT_DOUBLE_EQ(view.Y2, c.Y2);
    }
  }
}

// Each member of the panel's texts has one row, found by its member, and no
// two rows share a label or an option: a missing or doubled row would give a
// field no default, or two fields one option.
TEST(PanelFields, DescribeEachFieldOnce) {
  const TFieldText members[] = {&TViewTexts::X1,       &TViewTexts::X2,       &TViewTexts::Y1,
                                &TViewTexts::Y2,       &TSurfaceTexts::R1,    &TSurfaceTexts::R2,
                                &TSurfaceTexts::S1,    &TSurfaceTexts::S2,    &TSurfaceTexts::SegmR,
                                &TSurfaceTexts::SegmS, &TSurfaceTexts::RovX,  &TSurfaceTexts::RovY,
                                &TSurfaceTexts::RovZ,  &TViewTexts::Alfa,     &TViewTexts::Beta,
                                &TViewTexts::D};
  std::set<std::string> labels;
  std::set<std::string> options;
  const TPanelTexts defaults;
  for (const TFieldText member : members) {
    const TPanelField& field = PanelField(member);
    EXPECT_EQ(FieldText(defaults, member), field.Default) << field.Label;
    labels.insert(field.Label);
    options.insert(field.Option);
  }
  EXPECT_EQ(labels.size(), std::size(members));
  EXPECT_EQ(options.size(), std::size(members));
  EXPECT_EQ(PanelFields.size(), std::size(members));
}

}  // namespace
