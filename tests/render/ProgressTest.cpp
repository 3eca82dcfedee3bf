// SPDX-License-Identifier: GPL-3.0-or-later
// The progress a run reports at its repaints, and a host that stops it there.

#include <gtest/gtest.h>

#include <vector>

#include "graphics/Draw3D.h"
#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"

namespace {

// Remembers every fraction it is told, and asks the run to stop after a
// given number of repaints.
class TWatchingHost : public THeadlessHost {
public:
  void ShowProgress(double fraction) override { Fractions.push_back(fraction); }
  bool StopRequested() override { return static_cast<int>(Fractions.size()) >= StopAfter; }

  std::vector<double> Fractions;
  int StopAfter = 1 << 30;
};

class Progress : public ::testing::Test {
protected:
  Progress() { View.SetImageSize(PictureSize, PictureSize); }

  TDraw3D View;
  TWatchingHost Host;
  TRenderer Renderer{View, Host};
};

TEST_F(Progress, GrowsAtEachRepaintAndEndsAtOne) {
  struct TCase {
    const char* Name;
    TRunMethod Method;
  };
  for (const TCase& item : {TCase{"Layers", TRunMethod::Layers}, TCase{"Sort", TRunMethod::Sort}}) {
    SCOPED_TRACE(item.Name);
    Host.Fractions.clear();
    const TRunOutcome outcome = Renderer.Run(PanelRequest({}, item.Method)).Outcome;
    ASSERT_EQ(outcome.Kind, TOutcomeKind::Completed) << outcome.Text;
    ASSERT_EQ(static_cast<long long>(Host.Fractions.size()), Renderer.LastRun().Repaints);
    for (std::size_t i = 1; i < Host.Fractions.size(); ++i) EXPECT_GT(Host.Fractions[i], Host.Fractions[i - 1]);
    EXPECT_GT(Host.Fractions.front(), 0.0);
    EXPECT_DOUBLE_EQ(Host.Fractions.back(), 1.0);
  }
}

// A stop ends the run at the repaint that asked, without an error box, and
// keeps the method's time and read-out as they were.
TEST_F(Progress, AStopEndsTheRunAtItsRepaint) {
  struct TCase {
    const char* Name;
    TRunMethod Method;
    const std::string& ReadOut;
  };
  const TCase cases[] = {{"Layers", TRunMethod::Layers, Host.LayerTime},
                         {"Sort", TRunMethod::Sort, Host.SortTime}};
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Name);
    Host.Fractions.clear();
    Host.StopAfter = 3;
    const TRunOutcome outcome = Renderer.Run(PanelRequest({}, item.Method)).Outcome;
    EXPECT_EQ(outcome.Kind, TOutcomeKind::Stopped);
    EXPECT_EQ(Renderer.LastRun().Repaints, 3);
    EXPECT_FALSE(Renderer.LastRun().Completed);
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_EQ(item.ReadOut, "0");
  }
  // Sort repaints whenever the cell it painted is a hundredth from the
  // nearest: of 861 cells from the farthest, after cells 800, 700 and 600.
  EXPECT_EQ(Renderer.LastRun().CellsPainted, 261);
}

}  // namespace
