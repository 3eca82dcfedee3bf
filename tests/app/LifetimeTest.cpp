// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelFixture.h"

namespace {

constexpr int StillRunningCode = 42;

using TLifetime = TPanelTest;

TEST_F(TLifetime, ExitHidesTheViewAndEndsTheProgramWithCodeZero) {
  QTimer::singleShot(0, &Control_Panel, [this] { Click(Button("Exit_Button")); });
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_FALSE(View().isVisible());
}

TEST_F(TLifetime, ClosingTheViewEndsTheProgramWithCodeZero) {
  QTimer::singleShot(0, &Control_Panel, [this] { View().close(); });
  EXPECT_EQ(RunEventLoop(), 0);
}

// Closing the panel, here with the focus in a window field, only hides it:
// the view stays, the program keeps running, and no exit from the field
// takes place.
TEST_F(TLifetime, ClosingThePanelOnlyHidesIt) {
  Enter(Field(&TViewTexts::X1));
  Control_Panel.SetText(&TViewTexts::Y2, "kept");
  QTimer::singleShot(0, &Control_Panel, [this] {
    Control_Panel.close();
    QTimer::singleShot(0, [] { QCoreApplication::exit(StillRunningCode); });
  });
  EXPECT_EQ(RunEventLoop(), StillRunningCode);
  EXPECT_FALSE(Control_Panel.isVisible());
  EXPECT_TRUE(View().isVisible());
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), "kept");

  // The view alone, closed later, still ends the program.
  QTimer::singleShot(0, &Control_Panel, [this] { View().close(); });
  EXPECT_EQ(RunEventLoop(), 0);
}

// Destroying the windows with the focus in a window field must not reach a
// destroyed panel (AddressSanitizer watches this).
TEST(TPanelLifetime, DestroyingThePanelWithTheFocusInAWindowField) {
  TRecordingReporter reporter;
  {
    TControl_Panel Control_Panel(reporter);
    Control_Panel.show();
    Control_Panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Control_Panel));
    QLineEdit* right = Named<QLineEdit>(Control_Panel, "EditX2");
    QTest::mouseClick(right, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), right);
  }
  EXPECT_TRUE(reporter.Messages.empty());
}

}  // namespace
