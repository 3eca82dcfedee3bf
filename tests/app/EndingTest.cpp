// Exit and the view window's close button end the program at once, also in
// the middle of a run. The clicks and the close request go through Qt's
// window-system queue, as a desktop delivers them, so that the runs see them
// exactly when a user's would be seen.

#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include "PanelFixture.h"

namespace {

// A click as the window system queues it: delivered only when the event
// loop takes user input again.
void QueueClick(QWidget* control) {
  QWindow* window = control->window()->windowHandle();
  const QPointF local = control->mapTo(control->window(), control->rect().center());
  const QPointF global = control->mapToGlobal(control->rect().center());
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void QueueClose(QWidget* window) {
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window->windowHandle());
}

class TEnding : public TPanelTest {
protected:
  // A sweep of some hundred slabs, far longer than any test waits for.
  void LongLayersRun() {
    Control_Panel.EditSegmR->setText(QStringLiteral("400"));
    Control_Panel.EditSegmS->setText(QStringLiteral("200"));
  }
};

TEST_F(TEnding, ClosingTheViewInTheMiddleOfALongSweepEndsTheProgramAtOnce) {
  LongLayersRun();
  TPaintCounter paints(View().Image);
  paints.AfterPaint = [this](int count) {
    if (count == 3) QueueClose(&View());
  };
  QTimer::singleShot(0, &Control_Panel, [this] { Click(Control_Panel.Start_Button); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(paints.Paints, 3);
  EXPECT_FALSE(View().isVisible());
  EXPECT_EQ(Control_Panel.EditTimeLayer->text(), QStringLiteral("0"));
}

// Clicks made during a run still wait for its end; the close request alone
// is let through.
TEST_F(TEnding, ClicksDuringARunWaitForItsEnd) {
  TPaintCounter paints(View().Image);
  paints.AfterPaint = [this](int count) {
    if (count == 1) QueueClick(Control_Panel.Button1);
  };
  QTimer::singleShot(0, &Control_Panel, [this] {
    Click(Control_Panel.Start_Button);
    // The Layers run is over and the Sort click is still queued.
    EXPECT_NE(Control_Panel.EditTimeLayer->text(), QStringLiteral("0"));
    EXPECT_EQ(Control_Panel.EditTimeSort->text(), QStringLiteral("0"));
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  });
  EXPECT_EQ(RunEventLoop(), 0);
}

// Layers clicked, then Layers and Exit while it paints: the second run takes
// the Exit click as it starts, and ends there, before it clears the picture.
TEST_F(TEnding, ExitTakenAtTheStartOfAQueuedRunEndsItBeforeItPaints) {
  const THeadlessRun expected(Control_Panel.Texts(), TMethod::Layers);
  TPaintCounter paints(View().Image);
  paints.AfterPaint = [this](int count) {
    if (count != 2) return;
    QueueClick(Control_Panel.Start_Button);
    QueueClick(Control_Panel.Exit_Button);
  };
  QTimer::singleShot(0, &Control_Panel, [this] { Click(Control_Panel.Start_Button); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_EQ(paints.Paints, expected.Host.Repaints);
  EXPECT_EQ(DifferingPixels(View().View.Image, expected.View.Image), 0);
  EXPECT_FALSE(View().isVisible());
}

}  // namespace
