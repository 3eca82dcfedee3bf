// SPDX-License-Identifier: GPL-3.0-or-later
// Depth runs: against Sort on the same cells, in any order of the cells, on
// any number of threads, and ending as Sort ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "graphics/PictureSize.h"
#include "render/Cells.h"
#include "render/SurfacePaint.h"
#include "render/DepthCells.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"
#include "tests/render/RunWatch.h"

namespace {

// A scene's fields; none keeps the panel's default.
struct TDepthCase {
  const char* Name;
  const char* RovX = nullptr;
  const char* RovY = nullptr;
  const char* RovZ = nullptr;
  const char* Segments = nullptr;
  const char* R2 = nullptr;
  bool Light = false;
  std::optional<std::string> Colour = {};
};

// The program's default surface, the standard 447 x 446 torus, and a
// figure-eight Klein bottle, which passes through itself: at 24 segments
// its cells are large and cut each other, where a painter must go wrong.
const TDepthCase Default{"default"};
const TDepthCase LargeTorus{"447 x 446 torus", "sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)", "446",
                        "6.2800001"};
const TDepthCase Klein{"Klein bottle", "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*cos(r)",
                   "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*sin(r)", "sin(r/2)*sin(s)+cos(r/2)*sin(2*s)", "24"};
const TDepthCase LitColouredKlein{"lit and coloured Klein bottle", Klein.RovX, Klein.RovY, Klein.RovZ, "24", nullptr,
                              true, "sin(3*s)+r"};

// One program's view, host and renderer, and the texts and choices of a
// scene for its runs.
struct TProgram {
  TProgram(const TDepthCase& scene, int threads = 1) : Host(View), Renderer(View, Host, {}, threads) {
    View.SetImageSize(PictureSize, PictureSize);
    Light = scene.Light;
    Colour = scene.Colour;
    const auto set = [](std::string& field, const char* text) {
      if (text != nullptr) field = text;
    };
    set(Texts.Surface.RovX, scene.RovX);
    set(Texts.Surface.RovY, scene.RovY);
    set(Texts.Surface.RovZ, scene.RovZ);
    set(Texts.Surface.SegmR, scene.Segments);
    set(Texts.Surface.SegmS, scene.Segments);
    set(Texts.Surface.R2, scene.R2);
    set(Texts.Surface.S2, scene.R2);
  }
  TRunOutcome Run(TRunMethod method) { return Renderer.Run(PanelRequest(Texts, method, Colour, Light)).Outcome; }
  std::vector<std::uint8_t> Picture() const { return PictureBytes(View.Image); }

  TPanelTexts Texts;
  bool Light = false;
  std::optional<std::string> Colour;
  TDraw3D View;
  TScreenHost Host;
  TRenderer Renderer;
};

long long DifferingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  long long differing = 0;
  for (std::size_t i = 0; i + 2 < a.size(); i += 3)
    differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
  return differing;
}

// The colours of the cells a Depth run of one surface has just stored, as
// the run had them.
TSceneColours ColoursOfStore(const TRunParameters& parameters, const TCellStore& store, long long cells) {
  TSceneColours colours({{TFacetColours{}, parameters.RovColour.has_value()}});
  colours.AddCells(0);
  if (colours.Coloured(0))
    for (long long k = 0; k < cells; ++k) colours.Colouring().Include(store.Colours[k]);
  return colours;
}

// Paints the cells the last Depth run stored into a blank picture of its
// view, by `choice`, in the order of `order` (the measuring pass in the
// reverse order), and returns the picture.
std::vector<std::uint8_t> RepaintStore(TProgram& program, TDepthChoice choice, const std::vector<int>& order) {
  const TCellStore& store = program.Renderer.CellStore();
  const TSceneColours colours =
      ColoursOfStore(program.Renderer.RunParameters(), store, program.Renderer.LastRun().GridPoints);
  program.View.ClearImage(BackgroundColour);
  TCellDepth depth(program.View, store, colours, choice);
  if (choice == TDepthChoice::Nearest)
    for (auto k = order.rbegin(); k != order.rend(); ++k) depth.Measure(*k);
  for (const int k : order) depth.Paint(k);
  return program.Picture();
}

std::vector<int> WalkOrder(long long cells) {
  std::vector<int> order(static_cast<std::size_t>(cells));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// Where the painter is right, the pictures agree pixel for pixel: on the
// default surface and on the large torus every pixel Sort paints is the
// nearest surface there, and along the shared edges of neighbouring cells,
// which count as one surface point, Depth lets the cell Sort paints last
// show, as Sort does. (With no allowance for the cells along an edge, 178
// pixels of the default picture differ, every one on an edge.)
TEST(DepthRun, AgreesWithSortWhereThePainterIsRight) {
  for (const TDepthCase* scene : {&Default, &LargeTorus}) {
    SCOPED_TRACE(scene->Name);
    TProgram program(*scene);
    ASSERT_EQ(program.Run(TRunMethod::Sort).Kind, TOutcomeKind::Completed);
    const std::vector<std::uint8_t> sort = program.Picture();
    ASSERT_EQ(program.Run(TRunMethod::Depth).Kind, TOutcomeKind::Completed);
    EXPECT_EQ(DifferingPixels(program.Picture(), sort), 0);
    const TRunStats& stats = program.Renderer.LastRun();
    EXPECT_EQ(stats.CellsPainted, stats.GridPoints);
    EXPECT_GE(stats.PixelsTested, stats.PixelsWritten);
    EXPECT_GT(stats.PixelsWritten, 10000);
  }
}

// On a surface that cuts itself the painters go wrong, and Depth shows where:
// the cells, painted by the smallest key alone, give Sort's picture byte for
// byte, so Depth differs from Sort exactly where the cell Sort paints last
// lies farther than the nearest surface by more than a pixel step or two.
TEST(DepthRun, DiffersFromThePaintersWhereTheSurfaceCutsItself) {
  for (const TDepthCase* scene : {&Default, &Klein, &LitColouredKlein}) {
    SCOPED_TRACE(scene->Name);
    TProgram program(*scene);
    ASSERT_EQ(program.Run(TRunMethod::Sort).Kind, TOutcomeKind::Completed);
    const std::vector<std::uint8_t> sort = program.Picture();
    ASSERT_EQ(program.Run(TRunMethod::Layers).Kind, TOutcomeKind::Completed);
    const std::vector<std::uint8_t> layers = program.Picture();
    ASSERT_EQ(program.Run(TRunMethod::Depth).Kind, TOutcomeKind::Completed);
    const std::vector<std::uint8_t> depth = program.Picture();
    const long long cells = program.Renderer.LastRun().GridPoints;
    EXPECT_TRUE(RepaintStore(program, TDepthChoice::Painter, WalkOrder(cells)) == sort);
    if (scene == &Default) continue;
    EXPECT_GT(DifferingPixels(depth, sort), 100);
    EXPECT_GT(DifferingPixels(depth, layers), 100);
  }
}

// The cells may come in any order, in either pass: the picture is the same.
TEST(DepthRun, TheOrderOfTheCellsDoesNotChangeThePicture) {
  for (const TDepthCase* scene : {&Klein, &LitColouredKlein}) {
    SCOPED_TRACE(scene->Name);
    TProgram program(*scene);
    ASSERT_EQ(program.Run(TRunMethod::Depth).Kind, TOutcomeKind::Completed);
    const std::vector<std::uint8_t> walked = program.Picture();
    std::vector<int> order = WalkOrder(program.Renderer.LastRun().GridPoints);
    std::mt19937 random(17);
    for (int shuffle = 0; shuffle < 3; ++shuffle) {
      std::shuffle(order.begin(), order.end(), random);
      EXPECT_TRUE(RepaintStore(program, TDepthChoice::Nearest, order) == walked);
    }
    std::reverse(order.begin(), order.end());
    EXPECT_TRUE(RepaintStore(program, TDepthChoice::Nearest, order) == walked);
  }
}

TEST(DepthRun, ThreadsPaintThePixelsOfTheOneThread) {
  TProgram one(LitColouredKlein);
  ASSERT_EQ(one.Run(TRunMethod::Depth).Kind, TOutcomeKind::Completed);
  for (const TThreading& threading : Threadings) {
    SCOPED_TRACE(threading.Name);
    TProgram program(LitColouredKlein, threading.Threads);
    program.Renderer.SetGrain(threading.Grain);
    ASSERT_EQ(program.Run(TRunMethod::Depth).Kind, TOutcomeKind::Completed);
    EXPECT_TRUE(program.Host.Pushed == one.Host.Pushed);
    EXPECT_EQ(program.Renderer.LastRun().PixelsWritten, one.Renderer.LastRun().PixelsWritten);
  }
}

// Depth stores the cells as Sort stores them: it refuses what Sort refuses
// and ends on the messages Sort ends on, with the same texts, before it
// paints anything.
TEST(DepthRun, EndsOnSortsMessagesAndRefusals) {
  struct TCase {
    const char* Name;
    TDepthCase Scene;
    std::string TextStart;
  };
  TDepthCase logarithm{"logarithm"};
  logarithm.RovZ = "2*sin(s)+ln(s-4)";
  TDepthCase tooLarge{"beyond the store"};
  tooLarge.Segments = "1000";
  TDepthCase colour{"colour formula"};
  colour.Colour = "sqrt(s-5)";
  TDepthCase stalled{"stalled"};
  stalled.R2 = "0";
  const TCase cases[] = {
      {"a formula's message", logarithm, "Nepřípustný argument logaritmu"},
      {"the store's limit", tooLarge, "The grid has more than 200001 cells"},
      {"the colour formula's message", colour, ""},
      {"a walk that never ends", stalled, "The walk over r from 0 to 0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProgram sortProgram(c.Scene);
    const TRunOutcome sort = sortProgram.Run(TRunMethod::Sort);
    TProgram depthProgram(c.Scene);
    const TRunOutcome depth = depthProgram.Run(TRunMethod::Depth);
    EXPECT_EQ(depth.Kind, TOutcomeKind::Message);
    EXPECT_TRUE(depth.Text.starts_with(c.TextStart)) << depth.Text;
    EXPECT_EQ(depth.Kind, sort.Kind);
    EXPECT_EQ(depth.Text, sort.Text);
    EXPECT_EQ(depth.Formula, sort.Formula);
    EXPECT_EQ(depthProgram.Host.Errors, sortProgram.Host.Errors);
    EXPECT_EQ(depthProgram.Host.Repaints, 0);
    EXPECT_FALSE(depthProgram.Renderer.LastRun().Completed);
  }
}

// A corner whose projection faults ends the run on the fault, as Sort's
// painting does, with no time shown.
TEST(DepthRun, EndsOnTheFaultOfAProjection) {
  TDepthCase throughTheEye{"through the eye", "11.773283508320937-0.5*r+0.7848855672213958*s",
                       "6.797308402774874+0.8660254037844387*r+0.4531538935183249*s",
                       "6.339273926110492+0.42261826174069944*s", "60", "3"};
  TProgram program(throughTheEye);
  program.Texts.Surface.R1 = "-3";
  program.Texts.Surface.S1 = "-6";
  program.Texts.Surface.S2 = "0";
  const TRunOutcome sort = program.Run(TRunMethod::Sort);
  ASSERT_EQ(sort.Kind, TOutcomeKind::Fault);
  const TRunOutcome depth = program.Run(TRunMethod::Depth);
  EXPECT_EQ(depth.Kind, TOutcomeKind::Fault);
  EXPECT_EQ(depth.Text, sort.Text);
  EXPECT_EQ(program.Host.DepthTime, "0");
  EXPECT_FALSE(program.Renderer.LastRun().Completed);
}

}  // namespace
