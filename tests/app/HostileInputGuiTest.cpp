// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile window edges typed into the panel: what SetY2 makes of them when
// the focus leaves the field, and how a run started from the panel ends,
// shown through the error box.

#include "PanelFixture.h"

namespace {

struct TGuiWindowRow {
  const char* Name;
  const char* X1;
  const char* X2;
  const char* Y1;
  const char* Y2;    // the top edge SetY2 writes
  const char* Run;   // the error box of a run started then, or "" for none
};

const TGuiWindowRow Rows[] = {
    // Too small for a double, the left edge reads as 0: Y2 = -6.5 + 7.
    {"1e-400 as the left edge", "1e-400", "7", "-6.5", "0.50", ""},
    // 10^10 + 7 - 6.5 is exact in a double and is written out in full.
    {"1e10 as the right edge", "-7", "1e10", "-6.5", "10000000000.50", ""},
    // A window of no width: SetY2 gives it no height either, and a run
    // divides by the zero width.
    {"X1 = X2", "-7", "-7", "-6.5", "-6.50", "Floating point division by zero"},
    // 1e-9 across: SetY2 computes Y2 = 1e-9, but writes it with two
    // decimals, and the run reads the top edge from that text. With Y2 =
    // 0 = Y1 the run divides by the zero height, where the same window given
    // its exact top edge would only fault on pixels beyond 32 bits.
    {"a window of 1e-9", "0", "0.000000001", "0", "0.00", "Floating point division by zero"},
};

using THostileWindow = TPanelTest;

TEST_F(THostileWindow, SetY2AndTheRunThatFollows) {
  for (const TGuiWindowRow& row : Rows) {
    for (QPushButton* button : {Button("Button1"), Button("Start_Button")}) {
      SCOPED_TRACE(std::string(row.Name) + ", then " + button->text().toStdString());
      Control_Panel.SetText(&TViewTexts::X1, row.X1);
      Control_Panel.SetText(&TViewTexts::X2, row.X2);
      Control_Panel.SetText(&TViewTexts::Y1, row.Y1);
      Control_Panel.SetText(&TViewTexts::Y2, "stale");
      ReadOut("EditTimeLayer")->setText(QStringLiteral("kept"));
      ReadOut("EditTimeSort")->setText(QStringLiteral("kept"));
      Reporter.Messages.clear();

      Enter(Field(&TViewTexts::X2));
      PressTab();
      EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), std::string(row.Y2));
      EXPECT_TRUE(Reporter.Messages.empty());

      // The click leaves a window field again; SetY2 runs once more before
      // the run, with the same result.
      Click(button);
      EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), std::string(row.Y2));
      QLineEdit* readOut =
          button == Button("Button1") ? ReadOut("EditTimeSort") : ReadOut("EditTimeLayer");
      QLineEdit* otherReadOut =
          button == Button("Button1") ? ReadOut("EditTimeLayer") : ReadOut("EditTimeSort");
      EXPECT_EQ(otherReadOut->text(), QStringLiteral("kept"));
      if (std::string(row.Run).empty()) {
        EXPECT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
        EXPECT_NE(readOut->text(), QStringLiteral("kept"));
        continue;
      }
      ASSERT_EQ(Reporter.Messages.size(), 1u);
      EXPECT_EQ(Reporter.Messages.front(), row.Run);
      EXPECT_EQ(readOut->text(), QStringLiteral("kept"));
      // The fault came after the clear: the view shows the background only.
      const TImage& image = View().Picture();
      long painted = 0;
      for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
          const std::uint8_t* pixel = image.ScanLine(y) + 3 * x;
          if (pixel[0] != BackgroundColour.Blue || pixel[1] != BackgroundColour.Green ||
              pixel[2] != BackgroundColour.Red)
            ++painted;
        }
      EXPECT_EQ(painted, 0);
    }
  }
}

}  // namespace
