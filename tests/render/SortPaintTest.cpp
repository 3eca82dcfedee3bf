// SPDX-License-Identifier: GPL-3.0-or-later
// Sort runs on several threads (the cells sorted side by side) against the
// run on one thread: the same pixels at every repaint, the same end.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"
#include "tests/render/RunWatch.h"

namespace {

// One panel scene: the three surface formulas, the ranges of r and s, one segment count used for
// both r and s, the light switch and an optional colour formula.
struct TPaintScene {
  const char* Name;
  const char* RovX;
  const char* RovY;
  const char* RovZ;
  const char* R1;
  const char* R2;
  const char* S1;
  const char* S2;
  const char* Segments;
  bool Light = false;
  std::optional<std::string> Colour = {};
  // Handed to the host, which stops the run after that many repaints; 1 << 30 lets a scene that
  // leaves it unset run to its end.
  int StopAfter = 1 << 30;
};

// Everything a run leaves that the threaded and one-thread runs must share: how it ended, its
// message, the cells painted, every repaint pushed in order and the final picture bytes.
struct TPaintRecord {
  TOutcomeKind Kind = TOutcomeKind::Completed;
  std::string Text;
  long long CellsPainted = 0;
  std::vector<std::vector<std::uint8_t>> Pushed;
  std::vector<std::uint8_t> Pixels;
};

// Each call builds its own view, host and renderer, so no run inherits state from an earlier one;
// only the thread count and grain differ between compared runs.
TPaintRecord RunSort(const TPaintScene& scene, int threads, TWorkGrain grain) {
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  TScreenHost host(view);
  host.StopAfter = scene.StopAfter;
  TPanelTexts panel;
  panel.Surface.RovX = scene.RovX;
  panel.Surface.RovY = scene.RovY;
  panel.Surface.RovZ = scene.RovZ;
  panel.Surface.R1 = scene.R1;
  panel.Surface.R2 = scene.R2;
  panel.Surface.S1 = scene.S1;
  panel.Surface.S2 = scene.S2;
  panel.Surface.SegmR = scene.Segments;
  panel.Surface.SegmS = scene.Segments;
  TRenderer renderer(view, host, {}, threads);
  renderer.SetGrain(grain);
  const TRunOutcome outcome =
      renderer.Run(PanelRequest(panel, TRunMethod::Sort, scene.Colour, scene.Light)).Outcome;
  // Pushed is moved out of the host, which ends with this call.
  return {outcome.Kind, outcome.Text, renderer.LastRun().CellsPainted, std::move(host.Pushed),
          PictureBytes(view.Image)};
}

// With r and s both running from 0 to 6.28, these formulas trace a torus.
constexpr const char* TorusX = "sin(r)*(4+2*cos(s))";
constexpr const char* TorusY = "cos(r)*(4+2*cos(s))";
constexpr const char* TorusZ = "2*sin(s)";

// A plane through the eye, at right angles to the picture: where it meets
// the eye the projection faults, after the cells beyond it are painted.
const TPaintScene Scenes[] = {
    {"dense torus", TorusX, TorusY, TorusZ, "0", "6.28", "0", "6.28", "100"},
    {"lit", TorusX, TorusY, TorusZ, "0", "6.28", "0", "6.28", "80", true},
    {"coloured", TorusX, TorusY, TorusZ, "0", "6.28", "0", "6.28", "80", false, "sin(3*s)"},
    {"stopped within the painting", TorusX, TorusY, TorusZ, "0", "6.28", "0", "6.28", "80", false, {}, 20},
    {"fault of the projection within the painting", "11.773283508320937-0.5*r+0.7848855672213958*s",
     "6.797308402774874+0.8660254037844387*r+0.4531538935183249*s",
     "6.339273926110492+0.42261826174069944*s", "-3", "3", "-6", "0", "60"},
};

TEST(SortPaint, ThreadsPaintThePixelsOfTheOneThread) {
  struct TSortThreading {
    int Threads;
    TWorkGrain Grain;
  };
  // Two threads at the default grain, then two and three threads with grains small enough to split
  // the sort into many side-by-side parts.
  const TSortThreading threadings[] = {{2, {}}, {2, {64, 64}}, {3, {8, 32}}};
  for (const TPaintScene& scene : Scenes) {
    SCOPED_TRACE(scene.Name);
    const TPaintRecord plain = RunSort(scene, 1, {});
    // Guards against a vacuous comparison: the reference run must paint more than 100 cells.
    ASSERT_GT(plain.CellsPainted, 100);
    for (const TSortThreading& threading : threadings) {
      SCOPED_TRACE(threading.Grain.Points);
      const TPaintRecord sideBySide = RunSort(scene, threading.Threads, threading.Grain);
      EXPECT_EQ(sideBySide.Kind, plain.Kind);
      EXPECT_EQ(sideBySide.Text, plain.Text);
      EXPECT_EQ(sideBySide.CellsPainted, plain.CellsPainted);
      // Equal final pixels alone would not show that every intermediate repaint matched, so each
      // pushed repaint is compared as well.
      EXPECT_TRUE(sideBySide.Pushed == plain.Pushed) << "a repaint showed other pixels";
      EXPECT_TRUE(sideBySide.Pixels == plain.Pixels);
    }
  }
}

// The scenes are worth their names only if they end as named.
TEST(SortPaint, ScenesEndAsTheirNamesSay) {
  // The stopped scene must make exactly its 20 repaints before painting every cell; the fault
  // scene must report the fault only after more than 100 cells are painted.
  EXPECT_EQ(RunSort(Scenes[0], 1, {}).Kind, TOutcomeKind::Completed);
  const TPaintRecord stopped = RunSort(Scenes[3], 1, {});
  EXPECT_EQ(stopped.Pushed.size(), 20U);
  EXPECT_LT(stopped.CellsPainted, 81 * 81);
  const TPaintRecord fault = RunSort(Scenes[4], 1, {});
  EXPECT_EQ(fault.Text, "Invalid floating point operation");
  EXPECT_GT(fault.CellsPainted, 100);
  EXPECT_LT(fault.CellsPainted, 61 * 61);
}

}  // namespace
