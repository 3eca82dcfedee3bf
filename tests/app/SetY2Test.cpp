// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>

#include "PanelFixture.h"

namespace {

using TSetY2 = TPanelTest;

// The arithmetic has its own table in the render tests; this proves the
// wiring: the three window fields and the view window's client size go in,
// the text comes out in the top-edge field.
TEST_F(TSetY2, LeavingAWindowFieldByTabWritesTheTopEdgeForTheViewsClientSize) {
  ResizeView(600, 500);
  Control_Panel.SetText(&TViewTexts::X1, "-7");
  Control_Panel.SetText(&TViewTexts::X2, "7");
  Control_Panel.SetText(&TViewTexts::Y1, "-6.5");
  Control_Panel.SetText(&TViewTexts::Y2, "stale");
  Enter(Field(&TViewTexts::X2));
  PressTab();
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), "5.17");
  EXPECT_TRUE(Reporter.Messages.empty());
}

// Each of the three fields, left unchanged, by Tab, Shift+Tab, a click on
// another field and a click on a button.
TEST_F(TSetY2, EveryExitOfTheThreeFieldsRunsItEvenWithTheTextUnchanged) {
  enum class TWay { Tab, Backtab, ClickOnField, ClickOnButton };
  for (QLineEdit* field : {Field(&TViewTexts::X1), Field(&TViewTexts::X2), Field(&TViewTexts::Y1)}) {
    for (TWay way : {TWay::Tab, TWay::Backtab, TWay::ClickOnField, TWay::ClickOnButton}) {
      SCOPED_TRACE(field->objectName().toStdString() + " way " + std::to_string(static_cast<int>(way)));
      Enter(field);
      Control_Panel.SetText(&TViewTexts::Y2, "stale");
      switch (way) {
      case TWay::Tab: QTest::keyClick(field, Qt::Key_Tab); break;
      case TWay::Backtab: QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier); break;
      case TWay::ClickOnField: Click(Field(&TViewTexts::Alfa)); break;
      case TWay::ClickOnButton: Click(Button("Button2")); break;
      }
      EXPECT_NE(QApplication::focusWidget(), field);
      EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), "7.50");
    }
  }
}

TEST_F(TSetY2, OtherFieldsAndOtherWindowsDoNotRunIt) {
  Enter(Field(&TViewTexts::Alfa));
  Control_Panel.SetText(&TViewTexts::Y2, "stale");
  PressTab();
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), "stale");

  // Going to the view window and back is no exit from the field.
  Enter(Field(&TViewTexts::X1));
  View().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
  Control_Panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Control_Panel));
  EXPECT_EQ(QApplication::focusWidget(), Field(&TViewTexts::X1));
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), "stale");
}

// The exit comes before the click of the button that takes the focus, so
// the run started by that click already uses the new top edge.
TEST_F(TSetY2, ARunStartedByLeavingAFieldUsesTheNewTopEdge) {
  Control_Panel.SetText(&TViewTexts::X1, "-10");
  Control_Panel.SetText(&TViewTexts::X2, "10");
  Control_Panel.SetText(&TViewTexts::Y1, "-5");
  Enter(Field(&TViewTexts::Y1));
  Click(Button("Button1"));

  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), "15.00");
  EXPECT_EQ(View().ViewState().Y2, 15.0);
  TPanelTexts texts = Control_Panel.Texts();
  texts.View.Y2 = "15.00";
  const THeadlessRun expected(texts, TMethod::Sort);
  EXPECT_EQ(DifferingPixels(View().Picture(), expected.View.Image), 0);
  EXPECT_TRUE(Reporter.Messages.empty());
}

struct TBadWindowCase {
  const char* X1;
  const char* Y1;
  const char* Message;
};

// Both kinds of error reach the box with their own text; which texts the
// arithmetic gives is tabled in the render tests.
TEST_F(TSetY2, AWindowItCannotComputeIsReportedAndTheTopEdgeKeepsItsText) {
  const TBadWindowCase cases[] = {
      {"1.5x", "-6.5", "Scale x (left): \"1.5x\" is not a number"},
      {"-7", "1e400", "Floating point overflow"},
  };
  for (const TBadWindowCase& bad : cases) {
    SCOPED_TRACE(bad.Message);
    Enter(Field(&TViewTexts::X1));
    Control_Panel.SetText(&TViewTexts::X1, bad.X1);
    Control_Panel.SetText(&TViewTexts::Y1, bad.Y1);
    Control_Panel.SetText(&TViewTexts::Y2, "kept");
    Reporter.Messages.clear();
    PressTab();
    ASSERT_EQ(Reporter.Messages.size(), 1u);
    EXPECT_EQ(Reporter.Messages.front(), bad.Message);
    EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), "kept");
  }
}

// The click whose focus change SetY2 could not complete is not carried out:
// one message, no run, no button left pressed; the next click is a click.
TEST_F(TSetY2, AClickThatLeavesAnUnreadableFieldIsDropped) {
  Control_Panel.SetText(&TViewTexts::X1, "abc");
  Enter(Field(&TViewTexts::X1));
  ReadOut("EditTimeSort")->setText(QStringLiteral("no run"));
  Click(Button("Button1"));
  ASSERT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_NE(Reporter.Messages.front().find("Scale x (left)"), std::string::npos);
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("no run"));
  EXPECT_FALSE(Button("Button1")->isDown());

  QCoreApplication::processEvents();
  Control_Panel.SetText(&TViewTexts::X1, "-7");
  Click(Button("Button1"));
  EXPECT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_NE(ReadOut("EditTimeSort")->text(), QStringLiteral("no run"));
}

}  // namespace
