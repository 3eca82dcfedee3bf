// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "PanelFixture.h"
#include "graphics/PictureSize.h"
#include "render/Renderer.h"

namespace {

struct TBadInput {
  TFieldText Field;
  const char* Text;
  std::vector<const char*> Expected;  // parts of the one message shown
};

// Messages of the formula engine, floating-point faults that leave a run and
// number fields that are no numbers: each is shown once, the run ends, and
// the method's time read-out keeps its text.
const TBadInput BadInputs[] = {
    {&TSurfaceTexts::RovX, " sin(r)", {"Chybny vyraz"}},
    {&TSurfaceTexts::RovY, "1..5", {"Chybne cislo"}},
    {&TSurfaceTexts::RovZ, "2pi", {"Chybný výraz"}},
    {&TSurfaceTexts::RovX, "ln(r)", {"Nepřípustný argument logaritmu"}},
    {&TSurfaceTexts::SegmR, "0", {"Floating point division by zero"}},
    {&TSurfaceTexts::SegmS, "1e10", {"Invalid floating point operation"}},
    {&TViewTexts::D, "1e400", {"Floating point overflow"}},
    {&TSurfaceTexts::R1, "abc", {"r from", "\"abc\""}},
    {&TSurfaceTexts::SegmS, "20 segments", {"Segm. s", "\"20 segments\""}},
};

using TErrors = TPanelTest;

TEST_F(TErrors, ABadInputIsReportedOnceAndTheRunEnds) {
  for (const TBadInput& bad : BadInputs) {
    for (QPushButton* button : {Button("Button1"), Button("Start_Button")}) {
      SCOPED_TRACE(std::string(bad.Text) + " with " + button->text().toStdString());
      const std::string previous = Control_Panel.Text(bad.Field);
      Control_Panel.SetText(bad.Field, bad.Text);
      ReadOut("EditTimeLayer")->setText(QStringLiteral("kept"));
      ReadOut("EditTimeSort")->setText(QStringLiteral("kept"));
      Reporter.Messages.clear();

      Click(button);

      ASSERT_EQ(Reporter.Messages.size(), 1u);
      for (const char* part : bad.Expected)
        EXPECT_NE(Reporter.Messages.front().find(part), std::string::npos) << Reporter.Messages.front();
      EXPECT_EQ(ReadOut("EditTimeLayer")->text(), QStringLiteral("kept"));
      EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("kept"));
      Control_Panel.SetText(bad.Field, previous);
    }
  }
}

TEST_F(TErrors, AMalformedNumberStopsTheRunBeforeItTouchesThePicture) {
  Control_Panel.SetText(&TSurfaceTexts::R2, "6.28.1");
  Click(Button("Button1"));
  ASSERT_EQ(Reporter.Messages.size(), 1u);
  long notWhite = 0;
  for (int y = 0; y < PictureSize; ++y)
    for (int x = 0; x < PictureSize * 3; ++x)
      if (View().Picture().ScanLine(y)[x] != 255) ++notWhite;
  EXPECT_EQ(notWhite, 0);
}

TEST_F(TErrors, AfterAFaultTheProgramGoesOn) {
  Control_Panel.SetText(&TSurfaceTexts::SegmR, "0");
  Click(Button("Button1"));
  ASSERT_EQ(Reporter.Messages.size(), 1u);

  Control_Panel.SetText(&TSurfaceTexts::SegmR, "40");
  Click(Button("Button1"));
  EXPECT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_EQ(DifferingPixels(View().Picture(), THeadlessRun(TPanelTexts{}, TMethod::Sort).View.Image), 0);
}

// The program runs the same code as vantora-render, so it refuses a Layers
// sweep beyond the same limit at once, before anything is painted: here a
// surface a million r steps deep, which would otherwise hold it for hours.
TEST_F(TErrors, ALayersSweepBeyondTheLimitIsRefusedBeforeItPaints) {
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "1000000*r");
  Click(Button("Start_Button"));
  ASSERT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_EQ(Reporter.Messages.front(), SlabBudgetRefusal(8452371, 861, TSweepLimits{}));
  // The run cleared the picture, and painted nothing after.
  long painted = 0;
  for (int y = 0; y < PictureSize; ++y) {
    const std::uint8_t* row = View().Picture().ScanLine(y);
    for (int x = 0; x < PictureSize; ++x)
      if (row[3 * x] != BackgroundColour.Blue || row[3 * x + 1] != BackgroundColour.Green ||
          row[3 * x + 2] != BackgroundColour.Red)
        ++painted;
  }
  EXPECT_EQ(painted, 0);
}

// A run that ends on a message has cleared the picture without a repaint;
// the screen catches up while the message is shown.
TEST_F(TErrors, TheClearedPictureReachesTheScreenWhenARunEndsOnAMessage) {
  Click(Button("Button1"));
  Control_Panel.SetText(&TSurfaceTexts::RovX, "sin(r");
  const QImage before = View().Image()->grab().toImage();
  Click(Button("Button1"));
  ASSERT_EQ(Reporter.Messages.size(), 1u);
  QCoreApplication::processEvents();
  // What the backing store holds, as the user sees it.
  const QImage onScreen = View().windowHandle()->screen()->grabWindow(View().winId(), 1, 1, 499, 499).toImage();
  ASSERT_FALSE(onScreen.isNull());
  EXPECT_EQ(onScreen.pixel(10, 10), qRgb(255, 255, 230));
  EXPECT_EQ(onScreen.pixel(250, 250), qRgb(255, 255, 230));
  EXPECT_NE(before.pixel(250, 250), qRgb(255, 255, 230));
}

// The one test with the real error box: a timer reads and closes each box,
// and a watchdog closes whatever modal window is left so that the test cannot
// hang. The second box opens while the focus moves from a field to the
// button being clicked, in the middle of the press.
TEST(TErrorBox, ShowsTheMessageWithErrorIconCaptionAndOneOkButton) {
  TMessageBoxReporter reporter;
  TControl_Panel Control_Panel(reporter);
  Control_Panel.show();
  Control_Panel.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Control_Panel));

  struct TSeen {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString Title;
    QString Text;
    QStringList Buttons;
  };
  std::vector<TSeen> seen;
  bool watchdogFired = false;

  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    TSeen& one = seen.emplace_back();
    one.Icon = box->icon();
    one.Title = box->windowTitle();
    one.Text = box->text();
    for (const QAbstractButton* button : box->buttons()) one.Buttons << button->text();
    box->button(QMessageBox::Ok)->click();
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    watchdogFired = true;
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start();
  watchdog.start(20000);

  Control_Panel.SetText(&TSurfaceTexts::RovX, "sin x");
  QTest::mouseClick(PanelButton(Control_Panel, "Button1"), Qt::LeftButton);
  Control_Panel.SetText(&TSurfaceTexts::RovX, "sin(r)*(4+2*cos(s))");

  Control_Panel.SetText(&TViewTexts::X1, "abc");
  QTest::mouseClick(Named<QLineEdit>(Control_Panel, "EditX1"), Qt::LeftButton);
  QTest::mouseClick(PanelButton(Control_Panel, "Button1"), Qt::LeftButton);

  EXPECT_FALSE(watchdogFired);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Text, QStringLiteral("Chybny vyraz"));
  EXPECT_EQ(seen[1].Text, QString::fromStdString(TInputError(PanelField(&TViewTexts::X1).Label, "abc").what()));
  for (const TSeen& box : seen) {
    SCOPED_TRACE(box.Text.toStdString());
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Title, QStringLiteral("Error"));
    EXPECT_EQ(box.Buttons, QStringList{QStringLiteral("OK")});
  }
  // The click that met the second box is dropped: no run, no button held down.
  EXPECT_FALSE(PanelButton(Control_Panel, "Button1")->isDown());
  EXPECT_EQ(Named<QLineEdit>(Control_Panel, "EditTimeSort")->text(), QStringLiteral("0"));
}

}  // namespace
