// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRegularExpression>

#include "PanelFixture.h"
#include "graphics/PictureSize.h"

namespace {

// True only for a non-empty text made wholly of digits, so "12" passes while "", "12.5", "-3" and
// "none yet" fail.
bool IsWholeMilliseconds(const QString& text) {
  return QRegularExpression(QStringLiteral("^\\d+$")).match(text).hasMatch();
}

// One method's run: the button that starts it, the read-out its time goes to, and the read-out of
// the other method.
struct TMethodCase {
  TMethod Method;
  const char* Button;
  const char* ReadOut;
  const char* OtherReadOut;
};

const TMethodCase MethodCases[] = {
    {TMethod::Sort, "Button1", "EditTimeSort", "EditTimeLayer"},
    {TMethod::Layers, "Start_Button", "EditTimeLayer", "EditTimeSort"},
};

// Lets gtest print a case by its method's name in failure messages.
void PrintTo(const TMethodCase& run, std::ostream* out) {
  *out << (run.Method == TMethod::Sort ? "Sort" : "Layers");
}

class TRun : public TPanelTest, public ::testing::WithParamInterface<TMethodCase> {};

// The picture in the view's bitmap, and on the screen, is the one the same
// run paints without windows; the time read-out shows whole milliseconds.
TEST_P(TRun, AClickPaintsTheTorusAndShowsItsTime) {
  const TMethodCase& run = GetParam();
  // A text that IsWholeMilliseconds rejects, so the test fails if the run leaves this read-out
  // unwritten; processEvents runs pending paints before the counter starts.
  ReadOut(run.ReadOut)->setText(QStringLiteral("none yet"));
  QCoreApplication::processEvents();
  TPaintCounter counter(View().Image());

  Click(Button(run.Button));

  // The same default texts painted without windows give the picture and the repaint count the
  // click must match.
  const THeadlessRun expected(TPanelTexts{}, run.Method);
  ASSERT_TRUE(expected.Host.Errors.empty());
  EXPECT_TRUE(Reporter.Messages.empty());
  EXPECT_EQ(DifferingPixels(View().Picture(), expected.View.Image), 0);
  // Exactly the repaints the method asks for; the screen shows some of them
  // (RepaintPaceTest), at least the last.
  EXPECT_EQ(Control_Panel.LastRun().Repaints, expected.Host.Repaints);
  if (run.Method == TMethod::Sort) {
    EXPECT_EQ(Control_Panel.LastRun().Repaints, 9);  // after the cells 800, 700, ..., 0
  }
  EXPECT_GE(counter.Paints, 1);
  // The pacer may drop repaints, so the screen gets between one paint and one per repaint.
  EXPECT_LE(counter.Paints, expected.Host.Repaints);

  // Checks what the widget shows on screen, not just its bitmap.
  const QImage shown = View().Image()->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(PictureSize, PictureSize));
  long differing = 0;
  for (int y = 0; y < PictureSize; ++y) {
    const std::uint8_t* row = expected.View.Image.ScanLine(y);
    // The bitmap holds three bytes per pixel in blue, green, red order: bytes 10, 20, 30 at x
    // compare with qRgb(30, 20, 10).
    for (int x = 0; x < PictureSize; ++x)
      if (shown.pixel(x, y) != qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x])) ++differing;
  }
  EXPECT_EQ(differing, 0);

  EXPECT_TRUE(IsWholeMilliseconds(ReadOut(run.ReadOut)->text())) << ReadOut(run.ReadOut)->text().toStdString();
  EXPECT_EQ(ReadOut(run.OtherReadOut)->text(), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(BothMethods, TRun, ::testing::ValuesIn(MethodCases),
                         [](const auto& method) { return method.param.Method == TMethod::Sort ? "Sort" : "Layers"; });

using TRatio = TPanelTest;

// Button2 leaves the ratio as it was until a Sort run has stored a time, even after a Layers run;
// after both, it shows TimeLayer/TimeSort with one decimal.
TEST_F(TRatio, DoesNothingBeforeASortRunThenComparesTheStoredDurations) {
  ReadOut("EditRatio")->setText(QStringLiteral("kept"));
  Click(Button("Button2"));
  EXPECT_EQ(ReadOut("EditRatio")->text(), QStringLiteral("kept"));

  Click(Button("Start_Button"));
  Click(Button("Button2"));
  EXPECT_EQ(ReadOut("EditRatio")->text(), QStringLiteral("kept")) << "no Sort run yet";

  Click(Button("Button1"));
  Click(Button("Button2"));
  const QString ratio = ReadOut("EditRatio")->text();
  ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d$")).match(ratio).hasMatch()) << ratio.toStdString();
  const double exact = Control_Panel.RunParameters().TimeLayer / Control_Panel.RunParameters().TimeSort;
  // Rounding to one place is off by at most 0.05; the 1e-9 absorbs the binary error in that bound.
  EXPECT_NEAR(ratio.toDouble(), exact, 0.05 + 1e-9);
  EXPECT_TRUE(Reporter.Messages.empty());
}

// With no Layers run its stored time gives a ratio of zero, written "0.0".
TEST_F(TRatio, ShowsZeroAfterASortRunWithoutALayersRun) {
  Click(Button("Button1"));
  Click(Button("Button2"));
  EXPECT_EQ(ReadOut("EditRatio")->text(), QStringLiteral("0.0"));
}

// Whatever the user types into the read-outs, no command reads it.
TEST_F(TRatio, ReadOutsAreNeverRead) {
  // Texts a number parser would reject or overflow on; the asserts show that no click reads them
  // back.
  ReadOut("EditTimeLayer")->setText(QStringLiteral("abc"));
  ReadOut("EditTimeSort")->setText(QStringLiteral("1e999"));
  ReadOut("EditRatio")->setText(QStringLiteral("-"));
  Click(Button("Button1"));
  Click(Button("Button2"));
  EXPECT_TRUE(Reporter.Messages.empty());
  EXPECT_TRUE(IsWholeMilliseconds(ReadOut("EditTimeSort")->text()));
  EXPECT_EQ(ReadOut("EditTimeLayer")->text(), QStringLiteral("abc"));
  EXPECT_EQ(ReadOut("EditRatio")->text(), QStringLiteral("0.0"));
}

using TResize = TPanelTest;

TEST_F(TResize, ResizingOrMaximisingTheViewChangesNothingInThePicture) {
  Click(Button("Button1"));
  // Copies every byte of the painted bitmap, PictureSize rows of BytesPerLine, to compare after
  // the resizes.
  const std::vector<std::uint8_t> painted(View().Picture().Bits(),
                                          View().Picture().Bits() + PictureSize * View().Picture().BytesPerLine());
  for (const QSize client : {QSize(700, 620), QSize(300, 200)}) {
    SCOPED_TRACE(client.width());
    ResizeView(client.width(), client.height());
    EXPECT_EQ(View().Panel()->geometry(), QRect(0, 0, PictureSize, PictureSize));
    // The image sits one pixel inside the panel, and neither moves whatever the client size.
    EXPECT_EQ(View().Image()->geometry(), QRect(1, 1, PictureSize, PictureSize));
  }
  // Beyond the panel the window shows its white background.
  ResizeView(700, 620);
  const QImage window = View().grab().toImage();
  EXPECT_EQ(window.pixel(600, 300), qRgb(255, 255, 255));
  EXPECT_EQ(window.pixel(300, 560), qRgb(255, 255, 255));

  View().showMaximized();
  // Maximising completes asynchronously, so the test waits for it before checking the geometry.
  ASSERT_TRUE(QTest::qWaitFor([&] { return View().isMaximized(); }));
  EXPECT_EQ(View().Panel()->geometry(), QRect(0, 0, PictureSize, PictureSize));
  EXPECT_EQ(View().Image()->geometry(), QRect(1, 1, PictureSize, PictureSize));
  EXPECT_TRUE(std::equal(painted.begin(), painted.end(), View().Picture().Bits()));
}

}  // namespace
