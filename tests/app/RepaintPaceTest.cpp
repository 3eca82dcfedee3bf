// SPDX-License-Identifier: GPL-3.0-or-later
// A run asks for its repaints as it always has; the picture reaches the
// screen at most once a display frame, and always at the run's end and
// before an error box.

#include <chrono>
#include <cmath>
#include <limits>

#include "PanelFixture.h"
#include "app/RepaintPacer.h"

namespace {

using namespace std::chrono_literals;

TEST(TFrameOfRefreshRate, IsTheRefreshIntervalOrSixtyHertzWhereTheScreenNamesNoLikelyRate) {
  const struct {
    double Hertz;
    std::chrono::nanoseconds Frame;
  } cases[] = {
      {60, 16'666'666ns},   {144, 6'944'444ns},   {50, 20ms},          {20, 50ms},
      {1000, 1ms},          {0, 16'667'000ns},    {-60, 16'667'000ns}, {19.9, 16'667'000ns},
      {1e9, 16'667'000ns},  {std::numeric_limits<double>::quiet_NaN(), 16'667'000ns},
  };
  for (const auto& screen : cases) {
    SCOPED_TRACE(screen.Hertz);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::nanoseconds>(FrameOfRefreshRate(screen.Hertz)), screen.Frame);
  }
}

TEST(TRepaintPacer, ARepaintIsDueOnceAFrameHasPassedAndLeavesTheScreenBehindUntilShown) {
  TRepaintPacer pacer;
  pacer.SetFrame(1h);
  pacer.BeginFrame();
  EXPECT_FALSE(pacer.Behind());
  EXPECT_FALSE(pacer.Due());
  EXPECT_TRUE(pacer.Behind());
  pacer.Shown();
  EXPECT_FALSE(pacer.Behind());

  pacer.SetFrame(0ns);
  EXPECT_TRUE(pacer.Due());
  EXPECT_TRUE(pacer.Behind());
}

// Each paint of the image, and whether the picture it showed was the
// finished one.
struct TPaintLog {
  explicit TPaintLog(TViewWindow& view, const TImage& finished) : Counter(view.Image()) {
    Counter.AfterPaint = [&view, &finished, this](int) {
      LastWasFinished = DifferingPixels(view.Picture(), finished) == 0;
    };
  }
  TPaintCounter Counter;
  bool LastWasFinished = false;
};

struct TPaceCase {
  const char* Name;
  TMethod Method;
  std::chrono::nanoseconds Frame;
  bool EveryRepaint;  // else only the end
};

// A frame of zero shows every repaint; a frame longer than the run shows
// only the finished picture, once.
const TPaceCase PaceCases[] = {
    {"LayersEveryRepaint", TMethod::Layers, 0ns, true},
    {"SortEveryRepaint", TMethod::Sort, 0ns, true},
    {"LayersOnlyTheEnd", TMethod::Layers, 1h, false},
    {"SortOnlyTheEnd", TMethod::Sort, 1h, false},
};

class TRepaintPace : public TPanelTest, public ::testing::WithParamInterface<TPaceCase> {};

TEST_P(TRepaintPace, TheRunRepaintsAsAlwaysAndTheScreenFollowsAtItsPace) {
  const TPaceCase& pace = GetParam();
  const THeadlessRun expected(TPanelTexts{}, pace.Method);
  Control_Panel.SetRepaintFrame(pace.Frame);
  TPaintLog log(View(), expected.View.Image);

  Click(pace.Method == TMethod::Sort ? Button("Button1") : Button("Start_Button"));

  ASSERT_TRUE(Control_Panel.LastRun().Completed);
  EXPECT_EQ(Control_Panel.LastRun().Repaints, expected.Host.Repaints);
  EXPECT_EQ(log.Counter.Paints, pace.EveryRepaint ? expected.Host.Repaints : 1);
  EXPECT_TRUE(log.LastWasFinished);
}

INSTANTIATE_TEST_SUITE_P(Frames, TRepaintPace, ::testing::ValuesIn(PaceCases),
                         [](const auto& pace) { return std::string(pace.param.Name); });

using TRepaintPaceOfALongRun = TPanelTest;

// A run of many frames shows the picture growing, but no more than once a
// frame, and ends on the finished picture.
TEST_F(TRepaintPaceOfALongRun, ShowsThePictureGrowingAtMostOnceAFrame) {
  Control_Panel.SetText(&TSurfaceTexts::SegmR, "80");
  Control_Panel.SetText(&TSurfaceTexts::SegmS, "60");
  const THeadlessRun expected(Control_Panel.Texts(), TMethod::Layers);
  constexpr auto frame = 10ms;
  Control_Panel.SetRepaintFrame(frame);
  TPaintLog log(View(), expected.View.Image);

  const auto start = std::chrono::steady_clock::now();
  Click(Button("Start_Button"));
  const auto elapsed = std::chrono::steady_clock::now() - start;

  ASSERT_TRUE(Control_Panel.LastRun().Completed);
  EXPECT_EQ(Control_Panel.LastRun().Repaints, expected.Host.Repaints);
  const long frames = static_cast<long>(elapsed / frame);
  // One picture at most per frame that passed, and the finished one.
  EXPECT_LE(log.Counter.Paints, frames + 1);
  EXPECT_LT(log.Counter.Paints, expected.Host.Repaints);
  if (frames >= 3) {
    EXPECT_GE(log.Counter.Paints, 2);
  }
  EXPECT_TRUE(log.LastWasFinished);
}

// A run that ends in an error box shows the picture as it stands before the
// box opens: here the one cleared by the run, whatever the pace.
TEST_F(TRepaintPaceOfALongRun, TheScreenShowsThePictureBeforeAnErrorBox) {
  Click(Button("Button1"));
  Control_Panel.SetRepaintFrame(1h);
  Control_Panel.SetText(&TSurfaceTexts::RovY, "cos(r");
  TPaintCounter paints(View().Image());
  std::size_t messagesAtPaint = 1;
  bool clearedAtPaint = false;
  paints.AfterPaint = [&](int) {
    messagesAtPaint = Reporter.Messages.size();
    const TImage& picture = View().Picture();
    clearedAtPaint = picture.ScanLine(250)[0] == 230 && picture.ScanLine(250)[750] == 230;
  };

  Click(Button("Button1"));

  ASSERT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_EQ(paints.Paints, 1);
  EXPECT_EQ(messagesAtPaint, 0u);
  EXPECT_TRUE(clearedAtPaint);
}

}  // namespace
