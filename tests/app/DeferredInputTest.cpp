// SPDX-License-Identifier: GPL-3.0-or-later
// The input that waits out a run, on a window of its own: kept while a run
// processes its messages, handed out afterwards in the order it was made,
// unchanged, with nothing overtaking it.

#include <QCloseEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "app/DeferredInput.h"

namespace {

// A window that writes down the input its widget gets: "press 10,20",
// "key A", "close".
class TInputLog final : public QWidget {
public:
  TInputLog() { resize(200, 100); }
  std::vector<std::string> Seen;

protected:
  void mousePressEvent(QMouseEvent* event) override { Note("press", event->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent* event) override { Note("release", event->position().toPoint()); }
  void mouseMoveEvent(QMouseEvent* event) override { Note("move", event->position().toPoint()); }
  void keyPressEvent(QKeyEvent* event) override { Seen.push_back("key " + event->text().toStdString()); }
  void closeEvent(QCloseEvent* event) override {
    Seen.emplace_back("close");
    event->ignore();
  }

private:
  void Note(const char* what, QPoint at) {
    Seen.push_back(std::string(what) + " " + std::to_string(at.x()) + "," + std::to_string(at.y()));
  }
};

class TDeferredInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Window.setFocus();
  }

  void Press(QPoint at) { PostMouse(&Window, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  void Release(QPoint at) { PostMouse(&Window, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  void Move(QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    PostMouse(&Window, QEvent::MouseMove, at, Qt::NoButton, held);
  }

  // Lets everything waiting be handed out and delivered.
  void Settle() {
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
  }

  TInputLog Window;
};

TEST_F(TDeferredInputTest, InputDuringARunWaitsAndIsHandedOutInOrderUnchanged) {
  std::vector<std::string> watched;
  TDeferredInput input([&](const QObject&, const QEvent& event) {
    watched.push_back(std::to_string(static_cast<int>(event.type())));
  });
  Press({10, 20});
  Release({11, 21});
  PostKey(&Window, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  PostToWindow(&Window, [] { return std::make_unique<QCloseEvent>(); });
  input.ProcessAllButInput();
  // The close request is not input: it went through.
  EXPECT_EQ(Window.Seen, std::vector<std::string>{"close"});
  EXPECT_EQ(watched.size(), 4u);  // press, release, key press and release
  EXPECT_TRUE(input.Waiting());

  // Mouse events made meanwhile leave the kept ones as they were.
  const QMouseEvent elsewhere(QEvent::MouseMove, QPointF(150, 90), QPointF(150, 90), QPointF(1150, 1090),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  Settle();
  EXPECT_EQ(Window.Seen.size(), 1u) << "handed out before the run's end";

  input.Release();
  Settle();
  EXPECT_EQ(Window.Seen, (std::vector<std::string>{"close", "press 10,20", "release 11,21", "key a"}));
  EXPECT_FALSE(input.Waiting());
}

// Input made between runs while kept input still waits comes after it.
TEST_F(TDeferredInputTest, NothingOvertakesTheKeptInput) {
  TDeferredInput input;
  Press({10, 20});
  Release({10, 20});
  input.ProcessAllButInput();
  input.Release();
  // Made after the run's end, but delivered before the kept input is
  // handed out.
  QMouseEvent later(QEvent::MouseButtonPress, QPointF(50, 60), QPointF(50, 60), QPointF(1050, 1060), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Window.windowHandle(), &later);
  Release({50, 60});
  Settle();
  EXPECT_EQ(Window.Seen,
            (std::vector<std::string>{"press 10,20", "release 10,20", "press 50,60", "release 50,60"}));
}

// Moves in a row with the same buttons held are merged into the last; a
// press between them, or other buttons, keep them apart.
TEST_F(TDeferredInputTest, MovesInARowAreMergedIntoTheLast) {
  TDeferredInput input;
  Press({10, 10});
  Move({20, 10});
  Move({30, 10});
  Move({40, 10});
  Release({45, 10});
  Press({50, 10});
  Move({60, 10});
  Move({70, 10}, Qt::LeftButton | Qt::RightButton);
  Release({70, 10});
  input.ProcessAllButInput();
  input.Release();
  Settle();
  EXPECT_EQ(Window.Seen, (std::vector<std::string>{"press 10,10", "move 40,10", "release 45,10", "press 50,10",
                                                   "move 60,10", "move 70,10", "release 70,10"}));
}

// As a run starts it takes the waiting input at once, before the window
// messages that came after it.
TEST_F(TDeferredInputTest, ARunStartingTakesTheKeptInputFirst) {
  TDeferredInput input;
  Press({10, 20});
  Release({10, 20});
  input.ProcessAllButInput();
  Press({30, 40});
  Release({30, 40});
  input.ProcessWaiting();
  EXPECT_EQ(Window.Seen,
            (std::vector<std::string>{"press 10,20", "release 10,20", "press 30,40", "release 30,40"}));
  EXPECT_FALSE(input.Waiting());
}

TEST_F(TDeferredInputTest, DiscardedInputIsNeverHandedOut) {
  TDeferredInput input;
  Press({10, 20});
  Release({10, 20});
  input.ProcessAllButInput();
  input.Release();
  input.Discard();
  Settle();
  EXPECT_TRUE(Window.Seen.empty());
}

}  // namespace
