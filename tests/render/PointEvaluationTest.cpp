// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Draw3D.h"
#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"
#include "render/Walk.h"
#include "tests/render/RunWatch.h"
#include "tests/support/PointByPointWalk.h"

namespace {

// Everything a run leaves behind that the user or a later run can see.
struct TRunRecord {
  TRunOutcome Outcome;
  std::vector<std::string> Errors;
  TRunStats Stats;
  int Repaints = 0;
  // The picture at each repaint, as a screen would show it.
  std::vector<std::vector<std::uint8_t>> Pushed;
  std::uint64_t EndR = 0;
  std::uint64_t EndS = 0;
  std::vector<std::uint8_t> Pixels;
};

enum class TEvaluation { PointByPoint, InBlocks };

TRunRecord RunMethod(const TPanelTexts& panel, const std::optional<std::string>& colour, int stopAfter,
                     bool layers, TEvaluation evaluation, const TThreading& threading = Threadings[0]) {
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  TScreenHost host(view);
  host.StopAfter = stopAfter;
  TRenderer renderer(view, host, TSweepLimits{1e8, 1e3}, threading.Threads);
  renderer.SetGrain(threading.Grain);
  TPointByPointWalk pointByPoint;
  if (evaluation == TEvaluation::PointByPoint) renderer.SetSurfaceWalk(pointByPoint);
  TRunRecord record;
  record.Outcome = renderer.Run(PanelRequest(panel, layers ? TRunMethod::Layers : TRunMethod::Sort, colour)).Outcome;
  record.Errors = host.Errors;
  record.Stats = renderer.LastRun();
  record.Repaints = host.Repaints;
  record.EndR = std::bit_cast<std::uint64_t>(view.R);
  record.EndS = std::bit_cast<std::uint64_t>(view.S);
  record.Pushed = std::move(host.Pushed);
  record.Pixels = PictureBytes(view.Image);
  return record;
}

struct TScene {
  const char* Name;
  const char* RovX;
  const char* RovY;
  const char* RovZ;
  const char* R1;
  const char* R2;
  const char* S1;
  const char* S2;
  const char* SegmR;
  const char* SegmS;
  const char* Alfa = "30";
  const char* Beta = "25";
  const char* Colour = nullptr;  // the colour formula, if any
  int StopAfter = 0;             // the repaints after which the user stops the run, if any
};

std::optional<std::string> ColourOf(const TScene& scene) {
  if (scene.Colour == nullptr) return std::nullopt;
  return scene.Colour;
}

TPanelTexts PanelOf(const TScene& scene) {
  TPanelTexts panel;
  panel.Surface.RovX = scene.RovX;
  panel.Surface.RovY = scene.RovY;
  panel.Surface.RovZ = scene.RovZ;
  panel.Surface.R1 = scene.R1;
  panel.Surface.R2 = scene.R2;
  panel.Surface.S1 = scene.S1;
  panel.Surface.S2 = scene.S2;
  panel.Surface.SegmR = scene.SegmR;
  panel.Surface.SegmS = scene.SegmS;
  panel.View.Alfa = scene.Alfa;
  panel.View.Beta = scene.Beta;
  return panel;
}

constexpr const char* TorusX = "sin(r)*(4+2*cos(s))";
constexpr const char* TorusY = "cos(r)*(4+2*cos(s))";
constexpr const char* TorusZ = "2*sin(s)";

// Runs that end every way a run can end, on grids large enough to span many
// blocks, with blocks cut short by a failure anywhere within them.
const TScene Scenes[] = {
    {"defaults", TorusX, TorusY, TorusZ, "0", "6.28", "3.14", "6.28", "40", "20"},
    {"dense torus", TorusX, TorusY, TorusZ, "0", "6.28", "0", "6.28", "97", "61", "117", "-40"},
    {"cells whose corners do not lead back", "r", "s", "sin(r)", "0.1", "1000.1", "-3", "1000",
     "97", "101", "10", "60"},
    {"message in x within the first walk", "4*sqrt(5-r)", TorusY, TorusZ, "0", "6.28", "3.14",
     "6.28", "40", "20"},
    {"message in y at the far corners of the last row", "4*cos(s)", "4*sin(s)*sqrt(1-r)", "3*r",
     "0", "1", "3.14", "6.28", "4", "20"},
    {"message in z after x and y passed", TorusX, TorusY, "ln(6-r)", "0", "6.28", "3.14", "6.28",
     "40", "20"},
    {"overflow in x", "exp(200*r)", TorusY, TorusZ, "0", "6.28", "3.14", "6.28", "40", "20"},
    {"fault of the distance rather than the formula", "10^200*r", TorusY, TorusZ, "0", "6.28",
     "3.14", "6.28", "40", "20"},
    {"powers and factorials lane by lane", "(r+1)^1.5-2", "(s-3)^3/9", "fa(3)/(r+2)", "0", "3",
     "3.14", "6.28", "37", "41"},
    {"a walk in s that stalls", "r", "s/10^16", "1", "0", "1", "9007199254740992",
     "9007199254741000", "3", "8"},
    {"ranges given backwards", TorusX, TorusY, TorusZ, "6.28", "0", "6.28", "3.14", "40", "20"},
    // Past r = 2.99 the root fails wherever sin(40s) is low enough, and past
    // 3.01 everywhere: a block that holds the first failure holds many
    // after it, in its later parts too, some at an earlier place in their
    // part than the first failure in its own.
    // A plane through the eye, at right angles to the picture: where it
    // meets the eye the projection fails, after the cells beyond it have
    // been painted.
    {"fault of the projection within the painting", "11.773283508320937-0.5*r+0.7848855672213958*s",
     "6.797308402774874+0.8660254037844387*r+0.4531538935183249*s", "6.339273926110492+0.42261826174069944*s",
     "-3", "3", "-6", "0", "24", "24"},
    {"failures in many parts of one block", "sqrt(sin(40*s)+100*(3-r))", TorusY, TorusZ, "0", "6.28",
     "0", "6.28", "97", "61"},
    // The colour formula at the grid points, after their surface point.
    {"coloured torus", TorusX, TorusY, TorusZ, "0", "6.28", "0", "6.28", "97", "61", "30", "25", "sin(3*r)*s"},
    {"message in the colour formula mid-grid", TorusX, TorusY, TorusZ, "0", "6.28", "0", "6.28", "97", "61",
     "30", "25", "ln(4-r)"},
    // z fails wherever r = 2, the colour only at (2, 0): at that point z
    // comes first.
    {"colour and z at one point", TorusX, TorusY, "1/(r-2)", "0", "6", "0", "6", "6", "6", "30", "25",
     "1/((r-2)^2+s^2)"},
    // The colour fails at (1, 3) alone: Layers' first walk meets it before
    // r reaches 2; Sort reaches r = 2 at the corners of the cells at r = 1
    // before their first corner reaches (1, 3).
    {"colour or z by the order of the walk", TorusX, TorusY, "1/(r-2)", "0", "6", "0", "6", "6", "6", "30",
     "25", "1/((r-1)^2+(s-3)^2)"},
    // y overflows only beyond r = 1, at the far corners of the cells of the
    // last row, which lie in the nearest slabs: the fault comes in a late
    // slab, after cells of earlier rows in the same slab.
    {"overflow at the far corners in a late slab", "4*cos(s)", "4*sin(s)+exp(8000*(r-1))", "3*r", "0", "1",
     "3.14", "6.28", "8", "20"},
    {"stopped by the user mid-sweep", TorusX, TorusY, TorusZ, "0", "6.28", "0", "6.28", "97", "61", "117",
     "-40", nullptr, 5},
};

class TAheadAgainstPointByPoint : public ::testing::TestWithParam<TScene> {};

TEST_P(TAheadAgainstPointByPoint, LeavesTheSamePictureOutcomeCountsAndWalkEnd) {
  const TPanelTexts panel = PanelOf(GetParam());
  const std::optional<std::string> colour = ColourOf(GetParam());
  const int stopAfter = GetParam().StopAfter;
  for (const bool layers : {false, true})
    for (const TThreading& threading : Threadings) {
      SCOPED_TRACE(std::string(layers ? "Layers, " : "Sort, ") + threading.Name);
      const TRunRecord plain = RunMethod(panel, colour, stopAfter, layers, TEvaluation::PointByPoint);
      const TRunRecord ahead = RunMethod(panel, colour, stopAfter, layers, TEvaluation::InBlocks, threading);
      EXPECT_EQ(ahead.Outcome.Kind, plain.Outcome.Kind);
      EXPECT_EQ(ahead.Outcome.Text, plain.Outcome.Text);
      EXPECT_EQ(ahead.Outcome.Formula, plain.Outcome.Formula);
      EXPECT_EQ(ahead.Errors, plain.Errors);
      EXPECT_EQ(ahead.Stats.GridPoints, plain.Stats.GridPoints);
      EXPECT_EQ(ahead.Stats.Walks, plain.Stats.Walks);
      EXPECT_EQ(ahead.Stats.CellsPainted, plain.Stats.CellsPainted);
      EXPECT_EQ(ahead.Stats.Slabs, plain.Stats.Slabs);
      EXPECT_EQ(ahead.Stats.Completed, plain.Stats.Completed);
      EXPECT_EQ(ahead.Repaints, plain.Repaints);
      EXPECT_TRUE(ahead.Pushed == plain.Pushed) << "a repaint showed other cells";
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ahead.Stats.DepthMin),
                std::bit_cast<std::uint64_t>(plain.Stats.DepthMin));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ahead.Stats.DepthMax),
                std::bit_cast<std::uint64_t>(plain.Stats.DepthMax));
      EXPECT_EQ(ahead.EndR, plain.EndR);
      EXPECT_EQ(ahead.EndS, plain.EndS);
      EXPECT_TRUE(ahead.Pixels == plain.Pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TAheadAgainstPointByPoint, ::testing::ValuesIn(Scenes),
                         [](const ::testing::TestParamInfo<TScene>& scene) {
                           std::string name;
                           for (const char* c = scene.param.Name; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The scenes above are worth their names only if they end as named.
TEST(PointEvaluationScenes, EndAsTheirNamesSay) {
  const auto outcome = [](int scene, bool layers) {
    return RunMethod(PanelOf(Scenes[scene]), ColourOf(Scenes[scene]), Scenes[scene].StopAfter, layers,
                     TEvaluation::PointByPoint);
  };
  EXPECT_TRUE(outcome(1, true).Stats.Completed);
  EXPECT_EQ(outcome(3, false).Outcome.Formula, "x(r,s) = 4*sqrt(5-r)");
  const TRunRecord lastRow = outcome(4, true);
  EXPECT_EQ(lastRow.Outcome.Formula, "y(r,s) = 4*sin(s)*sqrt(1-r)");
  EXPECT_GT(lastRow.Stats.Slabs, 0);
  EXPECT_EQ(outcome(5, false).Outcome.Formula, "z(r,s) = ln(6-r)");
  EXPECT_EQ(outcome(6, true).Outcome.Text, "Floating point overflow");
  // Every formula stays within range; the squared distance of a cell does not.
  EXPECT_EQ(outcome(7, false).Outcome.Text, "Floating point overflow");
  EXPECT_TRUE(outcome(8, true).Stats.Completed);
  EXPECT_NE(outcome(9, true).Outcome.Text.find("would never end"), std::string::npos);
  for (const bool layers : {false, true}) {
    const TRunRecord projection = outcome(11, layers);
    EXPECT_EQ(projection.Outcome.Text, "Invalid floating point operation");
    EXPECT_GT(projection.Stats.CellsPainted, 100) << "the fault comes within the painting";
    EXPECT_GT(projection.Repaints, 2);
    const TRunRecord manyParts = outcome(12, layers);
    EXPECT_EQ(manyParts.Outcome.Text, "Záporný argument odmocniny");
    EXPECT_GT(manyParts.Stats.GridPoints, 2000) << "the failure comes after the blocks have grown";
    EXPECT_TRUE(outcome(13, layers).Stats.Completed);
    const TRunRecord colourFails = outcome(14, layers);
    EXPECT_EQ(colourFails.Outcome.Text, "Nepřípustný argument logaritmu");
    EXPECT_EQ(colourFails.Outcome.Formula, "colour(r,s) = ln(4-r)");
    EXPECT_GT(colourFails.Stats.GridPoints, 2000) << "the failure comes after the blocks have grown";
  }
  for (const bool layers : {false, true}) EXPECT_EQ(outcome(15, layers).Outcome.Formula, "z(r,s) = 1/(r-2)");
  EXPECT_EQ(outcome(16, false).Outcome.Formula, "z(r,s) = 1/(r-2)");
  EXPECT_EQ(outcome(16, true).Outcome.Formula, "colour(r,s) = 1/((r-1)^2+(s-3)^2)");
  const TRunRecord lateFault = outcome(17, true);
  EXPECT_EQ(lateFault.Outcome.Text, "Floating point overflow");
  EXPECT_GT(lateFault.Stats.Slabs, 3) << "the fault comes in a late slab";
  const TRunRecord stopped = outcome(18, true);
  EXPECT_EQ(stopped.Outcome.Kind, TOutcomeKind::Stopped);
  EXPECT_EQ(stopped.Stats.Slabs, 5);
  EXPECT_GT(RunMethod(PanelOf(Scenes[18]), std::nullopt, 0, true, TEvaluation::PointByPoint).Stats.Slabs, 10)
      << "the run stops mid-sweep";

  // Going around some cell of the third scene leaves the point elsewhere,
  // so a walk planned ahead must be planned again there.
  const TGrid grid{0.1, 1000.1, (1000.1 - 0.1) / 97, -3, 1000, (1000 - -3.0) / 101};
  int moved = 0;
  double r = 0.0;
  double s = 0.0;
  WalkGrid(grid, r, s, [&] {
    const double r0 = r;
    const double s0 = s;
    GoAroundCell(r, s, grid.DR, grid.DS, [](int) { return true; });
    moved += r != r0 || s != s0;
    return true;
  });
  EXPECT_GT(moved, 0);
}

}  // namespace
