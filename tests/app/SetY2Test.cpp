#include <QLabel>

#include "PanelFixture.h"

namespace {

struct TWindowCase {
  const char* X1;
  const char* X2;
  const char* Y1;
  int ClientWidth;
  int ClientHeight;
  const char* Y2;
};

// Y2 = Y1 + height * (X2 - X1) / width, written with two decimals, halves
// away from zero and the sign kept on a negative value that rounds to zero.
const TWindowCase WindowCases[] = {
    {"-7", "7", "-6.5", 500, 500, "7.50"},
    {"-7", "7", "-6.5", 600, 500, "5.17"},
    {"0", "0.125", "0", 500, 500, "0.13"},
    {"0.125", "0", "0", 500, 500, "-0.13"},
    {"0", "-0.001", "0", 500, 500, "-0.00"},
    {"-10", "10", "-5", 500, 500, "15.00"},
    {"0", "1", "0", 300, 500, "1.67"},
};

using TSetY2 = TPanelTest;

TEST_F(TSetY2, LeavingAWindowFieldByTabWritesTheTopEdge) {
  for (const TWindowCase& window : WindowCases) {
    SCOPED_TRACE(std::string(window.X1) + " " + window.X2 + " " + window.Y1);
    ResizeView(window.ClientWidth, window.ClientHeight);
    Control_Panel.EditX1->setText(QString::fromUtf8(window.X1));
    Control_Panel.EditX2->setText(QString::fromUtf8(window.X2));
    Control_Panel.EditY1->setText(QString::fromUtf8(window.Y1));
    Control_Panel.EditY2->setText(QStringLiteral("stale"));
    Enter(Control_Panel.EditX2);
    PressTab();
    EXPECT_EQ(Control_Panel.EditY2->text(), QString::fromUtf8(window.Y2));
  }
  EXPECT_TRUE(Reporter.Messages.empty());
}

// Each of the three fields, left unchanged, by Tab, Shift+Tab, a click on
// another field and a click on a button.
TEST_F(TSetY2, EveryExitOfTheThreeFieldsRunsItEvenWithTheTextUnchanged) {
  enum class TWay { Tab, Backtab, ClickOnField, ClickOnButton };
  for (QLineEdit* field : {Control_Panel.EditX1, Control_Panel.EditX2, Control_Panel.EditY1}) {
    for (TWay way : {TWay::Tab, TWay::Backtab, TWay::ClickOnField, TWay::ClickOnButton}) {
      SCOPED_TRACE(field->objectName().toStdString() + " way " + std::to_string(static_cast<int>(way)));
      Enter(field);
      Control_Panel.EditY2->setText(QStringLiteral("stale"));
      switch (way) {
      case TWay::Tab: QTest::keyClick(field, Qt::Key_Tab); break;
      case TWay::Backtab: QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier); break;
      case TWay::ClickOnField: Click(Control_Panel.EditAlfa); break;
      case TWay::ClickOnButton: Click(Control_Panel.Button2); break;
      }
      EXPECT_NE(QApplication::focusWidget(), field);
      EXPECT_EQ(Control_Panel.EditY2->text(), QStringLiteral("7.50"));
    }
  }
}

TEST_F(TSetY2, OtherFieldsAndOtherWindowsDoNotRunIt) {
  Enter(Control_Panel.EditAlfa);
  Control_Panel.EditY2->setText(QStringLiteral("stale"));
  PressTab();
  EXPECT_EQ(Control_Panel.EditY2->text(), QStringLiteral("stale"));

  // Going to the view window and back is no exit from the field.
  Enter(Control_Panel.EditX1);
  View().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
  Control_Panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Control_Panel));
  EXPECT_EQ(QApplication::focusWidget(), Control_Panel.EditX1);
  EXPECT_EQ(Control_Panel.EditY2->text(), QStringLiteral("stale"));
}

// The exit comes before the click of the button that takes the focus, so
// the run started by that click already uses the new top edge.
TEST_F(TSetY2, ARunStartedByLeavingAFieldUsesTheNewTopEdge) {
  Control_Panel.EditX1->setText(QStringLiteral("-10"));
  Control_Panel.EditX2->setText(QStringLiteral("10"));
  Control_Panel.EditY1->setText(QStringLiteral("-5"));
  Enter(Control_Panel.EditY1);
  Click(Control_Panel.Button1);

  EXPECT_EQ(Control_Panel.EditY2->text(), QStringLiteral("15.00"));
  EXPECT_EQ(View().View.Y2, 15.0);
  TPanelTexts texts = Control_Panel.Texts();
  texts.Y2 = "15.00";
  const THeadlessRun expected(texts, TMethod::Sort);
  EXPECT_EQ(DifferingPixels(View().View.Image, expected.View.Image), 0);
  EXPECT_TRUE(Reporter.Messages.empty());
}

struct TBadWindowCase {
  const char* X1;
  const char* X2;
  const char* Y1;
  const char* Expected;  // a part of the message
};

TEST_F(TSetY2, AWindowItCannotComputeIsReportedAndTheTopEdgeKeepsItsText) {
  const TBadWindowCase cases[] = {
      {"1.5x", "7", "-6.5", "Scale x (left)"},
      {"1.5x", "7", "-6.5", "\"1.5x\""},
      {"-7", "2,5", "-6.5", "Scale x (right)"},
      {"-7", "7", "abc", "Scale y (bottom)"},
      {"-7", "7", "1e400", "Floating point overflow"},
      // Each edge fits a double, the top edge computed from them does not.
      {"-1e308", "1e308", "0", "Floating point overflow"},
  };
  for (const TBadWindowCase& bad : cases) {
    SCOPED_TRACE(std::string(bad.X1) + " " + bad.X2 + " " + bad.Y1);
    Enter(Control_Panel.EditX1);
    Control_Panel.EditX1->setText(QString::fromUtf8(bad.X1));
    Control_Panel.EditX2->setText(QString::fromUtf8(bad.X2));
    Control_Panel.EditY1->setText(QString::fromUtf8(bad.Y1));
    Control_Panel.EditY2->setText(QStringLiteral("kept"));
    Reporter.Messages.clear();
    PressTab();
    ASSERT_EQ(Reporter.Messages.size(), 1u);
    EXPECT_NE(Reporter.Messages.front().find(bad.Expected), std::string::npos) << Reporter.Messages.front();
    EXPECT_EQ(Control_Panel.EditY2->text(), QStringLiteral("kept"));
  }
}

// The click whose focus change SetY2 could not complete is not carried out:
// one message, no run, no button left pressed; the next click is a click.
TEST_F(TSetY2, AClickThatLeavesAnUnreadableFieldIsDropped) {
  Control_Panel.EditX1->setText(QStringLiteral("abc"));
  Enter(Control_Panel.EditX1);
  Control_Panel.EditTimeSort->setText(QStringLiteral("no run"));
  Click(Control_Panel.Button1);
  ASSERT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_NE(Reporter.Messages.front().find("Scale x (left)"), std::string::npos);
  EXPECT_EQ(Control_Panel.EditTimeSort->text(), QStringLiteral("no run"));
  EXPECT_FALSE(Control_Panel.Button1->isDown());

  QCoreApplication::processEvents();
  Control_Panel.EditX1->setText(QStringLiteral("-7"));
  Click(Control_Panel.Button1);
  EXPECT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_NE(Control_Panel.EditTimeSort->text(), QStringLiteral("no run"));
}

}  // namespace
