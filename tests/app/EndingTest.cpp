// SPDX-License-Identifier: GPL-3.0-or-later
// Exit and the view window's close button end the program at once, also in
// the middle of a run; every other click and key waits for the run's end.
// The input is posted to the windows, as the window system delivers it, so
// that a run sees it when it would see a user's.

#include <QTimer>

#include "PanelFixture.h"
#include "render/Timing.h"

namespace {

class TEnding : public TPanelTest {
protected:
  // A sweep of some hundred slabs, far longer than any test waits for.
  void LongLayersRun() {
    Control_Panel.SetText(&TSurfaceTexts::SegmR, "400");
    Control_Panel.SetText(&TSurfaceTexts::SegmS, "200");
  }
};

struct TEndingCase {
  const char* Name;
  void (*End)(TControl_Panel& panel);
};

const TEndingCase EndingCases[] = {
    {"CloseButtonOfTheView", [](TControl_Panel& panel) { PostClose(&panel.ViewWindow()); }},
    {"ExitButton", [](TControl_Panel& panel) { PostClick(PanelButton(panel, "Exit_Button")); }},
    // Clicks that wait do not hold Exit back: the run, and the runs they
    // would start, end at once.
    {"ExitBehindWaitingClicks",
     [](TControl_Panel& panel) {
       PostClick(PanelButton(panel, "Button1"));
       PostClick(PanelButton(panel, "Start_Button"));
       PostClick(PanelButton(panel, "Exit_Button"));
     }},
};

class TEndingMidRun : public TEnding, public ::testing::WithParamInterface<TEndingCase> {};

TEST_P(TEndingMidRun, EndsTheProgramAtOnceAndPaintsNothingMore) {
  LongLayersRun();
  TPaintCounter paints(View().Image());
  paints.AfterPaint = [this](int count) {
    if (count == 3) GetParam().End(Control_Panel);
  };
  QTimer::singleShot(0, &Control_Panel, [this] { Click(Button("Start_Button")); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(paints.Paints, 3);
  EXPECT_FALSE(View().isVisible());
  EXPECT_FALSE(Control_Panel.LastRun().Completed);
  EXPECT_EQ(ReadOut("EditTimeLayer")->text(), QStringLiteral("0"));
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Ways, TEndingMidRun, ::testing::ValuesIn(EndingCases),
                         [](const auto& ending) { return std::string(ending.param.Name); });

// A press on Exit that is released elsewhere is no click: the run goes on
// to its end.
TEST_F(TEnding, ExitPressedAndReleasedElsewhereDoesNotEndTheRun) {
  TPaintCounter paints(View().Image());
  Control_Panel.SetRepaintFrame(std::chrono::nanoseconds(0));
  paints.AfterPaint = [this](int count) {
    if (count != 2) return;
    PostMouse(Button("Exit_Button"), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    PostMouse(Button("Exit_Button"), QEvent::MouseButtonRelease, {-30, 5}, Qt::LeftButton, Qt::NoButton);
  };
  Click(Button("Start_Button"));
  EXPECT_TRUE(Control_Panel.LastRun().Completed);
  EXPECT_FALSE(Control_Panel.Ending());
  EXPECT_TRUE(View().isVisible());
  EXPECT_FALSE(Button("Exit_Button")->isDown());
}

// Clicks made during a run wait for its end.
TEST_F(TEnding, ClicksDuringARunWaitForItsEnd) {
  TPaintCounter paints(View().Image());
  Control_Panel.SetRepaintFrame(std::chrono::nanoseconds(0));
  paints.AfterPaint = [this](int count) {
    if (count == 1) PostClick(Button("Button1"));
  };
  Click(Button("Start_Button"));
  // The Layers run is over and the Sort click still waits.
  EXPECT_NE(ReadOut("EditTimeLayer")->text(), QStringLiteral("0"));
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("0"));
  paints.AfterPaint = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([this] { return ReadOut("EditTimeSort")->text() != QStringLiteral("0"); }));
  EXPECT_TRUE(Reporter.Messages.empty());
}

// The example of docs/desktop.md: while Layers paints, Sort and then Ratio are
// clicked. When Layers ends, Sort starts, takes the Ratio click as it
// starts, and so shows the ratio of the new Layers time to the previous
// Sort time.
TEST_F(TEnding, WaitingClicksAreHandledInOrderAndARunTakesThemAsItStarts) {
  Click(Button("Button1"));
  const double previousSort = Control_Panel.RunParameters().TimeSort;
  ASSERT_GT(previousSort, 0);

  TPaintCounter paints(View().Image());
  Control_Panel.SetRepaintFrame(std::chrono::nanoseconds(0));
  paints.AfterPaint = [this](int count) {
    if (count != 1) return;
    PostClick(Button("Button1"));
    PostClick(Button("Button2"));
  };
  Click(Button("Start_Button"));
  paints.AfterPaint = nullptr;
  const double newLayers = Control_Panel.RunParameters().TimeLayer;
  EXPECT_EQ(ReadOut("EditRatio")->text(), QStringLiteral("0"));
  // Two Sort runs may well take the same number of milliseconds.
  ReadOut("EditTimeSort")->setText(QStringLiteral("waiting"));

  ASSERT_TRUE(QTest::qWaitFor([this] { return ReadOut("EditTimeSort")->text() != QStringLiteral("waiting"); }));
  EXPECT_EQ(ReadOut("EditRatio")->text().toStdString(), FormatRatio(newLayers, previousSort));
  EXPECT_TRUE(Reporter.Messages.empty());
}

// Keys typed during a run reach the field afterwards, in order; the run
// paints with the text it read.
TEST_F(TEnding, KeysDuringARunWaitForItsEndAndKeepTheirOrder) {
  Enter(Field(&TSurfaceTexts::SegmR));
  Field(&TSurfaceTexts::SegmR)->end(false);
  TPaintCounter paints(View().Image());
  Control_Panel.SetRepaintFrame(std::chrono::nanoseconds(0));
  std::string textDuringTheRun;
  paints.AfterPaint = [&](int count) {
    if (count == 1) {
      PostKey(&Control_Panel, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
      PostKey(&Control_Panel, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    }
    textDuringTheRun = Control_Panel.Text(&TSurfaceTexts::SegmR);
  };
  // A click would take the focus from the field and the view window from
  // being active.
  Button("Button1")->click();
  paints.AfterPaint = nullptr;
  EXPECT_EQ(textDuringTheRun, "40");
  EXPECT_EQ(Control_Panel.LastRun().GridPoints, 41 * 21);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Control_Panel.Text(&TSurfaceTexts::SegmR) == "4012"; }));
}

// Ctrl+S in the view window during a run asks for the file once the run has
// ended, and saves the finished picture.
TEST_F(TEnding, SavingDuringARunWaitsForItsEnd) {
  View().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
  TPaintCounter paints(View().Image());
  Control_Panel.SetRepaintFrame(std::chrono::nanoseconds(0));
  std::size_t asked = 1;
  paints.AfterPaint = [&](int count) {
    if (count == 1) PostKey(&View(), Qt::Key_S, Qt::ControlModifier);
    asked = Chooser.Parents.size();
  };
  // A click would take the focus from the field and the view window from
  // being active.
  Button("Button1")->click();
  paints.AfterPaint = nullptr;
  EXPECT_EQ(asked, 0u);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Chooser.Parents.empty(); }));
  EXPECT_EQ(Chooser.Parents.size(), 1u);
}

}  // namespace
