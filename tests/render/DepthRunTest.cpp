// SPDX-License-Identifier: GPL-3.0-or-later
// Depth runs: against Sort on the same cells, in any order of the cells, on
// any number of threads, and ending as Sort ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "graphics/PictureSize.h"
#include "graphics/Projection.h"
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

// Scenes of several surfaces, each in colours of its own: Depth gives one
// picture whatever the order of the surfaces, and where two surfaces cross,
// the line where they meet.

const TFacetColours Reds{{255, 0, 0}, {128, 0, 0}};
const TFacetColours Blues{{0, 0, 255}, {0, 0, 128}};

// The plane z = f(x, y) over [-3, 3] x [-3, 3] in `segments` segments each way.
TSceneSurface Plane(const char* z, const TFacetColours& facets, const char* segments = "3") {
  TSceneSurface plane;
  plane.Texts.RovX = "r";
  plane.Texts.RovY = "s";
  plane.Texts.RovZ = z;
  plane.Texts.R1 = plane.Texts.S1 = "-3";
  plane.Texts.R2 = plane.Texts.S2 = "3";
  plane.Texts.SegmR = plane.Texts.SegmS = segments;
  plane.Facets = facets;
  return plane;
}

TSceneSurface Sphere(std::optional<std::string> colour) {
  TSceneSurface sphere;
  sphere.Texts.RovX = "2*cos(r)*sin(s)";
  sphere.Texts.RovY = "2*sin(r)*sin(s)";
  sphere.Texts.RovZ = "2*cos(s)";
  sphere.Texts.R2 = "6.2832";
  sphere.Texts.S1 = "0";
  sphere.Texts.S2 = "3.1416";
  sphere.Texts.SegmR = "24";
  sphere.Texts.SegmS = "12";
  sphere.Colour = std::move(colour);
  return sphere;
}

std::vector<std::uint8_t> SceneRun(TProgram& program, const std::vector<TSceneSurface>& surfaces, TRunMethod method) {
  TRunRequest request;
  request.Scene = {TViewTexts{}, surfaces};
  request.Method = method;
  request.Light = program.Light;
  const TRunOutcome outcome = program.Renderer.Run(request).Outcome;
  EXPECT_EQ(outcome.Kind, TOutcomeKind::Completed) << outcome.Text;
  return program.Picture();
}

struct TSurfacesCase {
  const char* Name;
  std::vector<TSceneSurface> Surfaces;
  bool Light = false;
};

// Every order of the surfaces gives the picture byte for byte, also where
// two surfaces lie at equal depths (a plane twice, in two colours): there
// the nearer cell is chosen by the smaller rank, then the smaller colour
// value, neither of which depends on the order.
TEST(DepthRun, TheOrderOfTheSurfacesDoesNotChangeThePicture) {
  const TSurfacesCase cases[] = {
      {"crossing planes", {Plane("0", Reds), Plane("r", Blues)}},
      {"a plane twice", {Plane("0", Reds, "7"), Plane("0", Blues, "7")}},
      {"a sphere through two planes, lit and coloured",
       {Sphere("s"), Plane("0.5*r", Reds, "9"), Plane("-s/3", Blues, "5")},
       true},
  };
  for (const TSurfacesCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProgram program(Default);
    program.Light = c.Light;
    std::vector<std::size_t> order(c.Surfaces.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::uint8_t> first;
    do {
      std::vector<TSceneSurface> surfaces;
      for (const std::size_t i : order) surfaces.push_back(c.Surfaces[i]);
      const std::vector<std::uint8_t> picture = SceneRun(program, surfaces, TRunMethod::Depth);
      if (first.empty()) first = picture;
      EXPECT_TRUE(picture == first) << DifferingPixels(picture, first) << " pixels differ";
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// Whether a pixel shows the red plane or the blue one, by either side.
enum class TPlaneSeen { Red, Blue, Other };

TPlaneSeen PlaneSeen(const TImage& image, std::int32_t column, std::int32_t row) {
  const std::uint8_t* pixel = image.ScanLine(row) + 3 * column;
  const std::uint8_t blue = pixel[0];
  const std::uint8_t green = pixel[1];
  const std::uint8_t red = pixel[2];
  if (green != 0) return TPlaneSeen::Other;
  if (red != 0 && blue == 0) return TPlaneSeen::Red;
  if (blue != 0 && red == 0) return TPlaneSeen::Blue;
  return TPlaneSeen::Other;
}

// The planes z = 0 and z = x meet along the y axis, inside their middle
// cells. In three segments each way the cells are large and cross each
// other, where the painters go wrong; Depth shows where the planes meet:
// walking across the picture of the y axis, the pixels change from one
// plane to the other within a pixel of its projection.
TEST(DepthRun, CrossingPlanesMeetWhereTheirProjectionsSay) {
  TProgram program(Default);
  const std::vector<TSceneSurface> planes = {Plane("0", Reds), Plane("r", Blues)};
  const std::vector<std::uint8_t> sort = SceneRun(program, planes, TRunMethod::Sort);
  const std::vector<std::uint8_t> layers = SceneRun(program, planes, TRunMethod::Layers);
  const std::vector<std::uint8_t> depth = SceneRun(program, planes, TRunMethod::Depth);
  EXPECT_GT(DifferingPixels(depth, sort), 500);
  EXPECT_GT(DifferingPixels(depth, layers), 500);

  const TDraw3D& view = program.View;
  int crossings = 0;
  // Across the y axis at points of it inside the cells, off their edges at
  // y = -1 and y = 1, from x = -1 to x = 1 on the plane z = 0.
  for (const double y : {-2.5, -2.0, -1.5, -0.5, 0.0, 0.5, 1.5, 2.0, 2.5}) {
    SCOPED_TRACE(y);
    double column0 = 0.0;
    double row0 = 0.0;
    double column1 = 0.0;
    double row1 = 0.0;
    double crossColumn = 0.0;
    double crossRow = 0.0;
    view.ScreenCoordinates({-1, y, 0}, column0, row0);
    view.ScreenCoordinates({1, y, 0}, column1, row1);
    view.ScreenCoordinates({0, y, 0}, crossColumn, crossRow);
    const int steps = static_cast<int>(std::ceil(std::hypot(column1 - column0, row1 - row0)));
    ASSERT_GT(steps, 20);
    std::optional<TPlaneSeen> before;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const double column = column0 + t * (column1 - column0);
      const double row = row0 + t * (row1 - row0);
      const TPlaneSeen seen = PlaneSeen(view.Image, static_cast<std::int32_t>(std::lrint(column)),
                                        static_cast<std::int32_t>(std::lrint(row)));
      if (seen == TPlaneSeen::Other) continue;
      if (before && seen != *before) {
        // The change lies between this pixel and the one before.
        EXPECT_LE(std::hypot(column - crossColumn, row - crossRow), 1.5);
        ++crossings;
      }
      before = seen;
    }
  }
  EXPECT_EQ(crossings, 9);
}

// Several surfaces on any number of threads: the pictures of one thread,
// by each method.
TEST(DepthRun, ThreadsPaintTheScenesOfTheOneThread) {
  const std::vector<TSceneSurface> scene = {Sphere("s"), Plane("0.5*r", Reds, "40"), Plane("-s/3", Blues, "25")};
  for (const TRunMethod method : {TRunMethod::Layers, TRunMethod::Sort, TRunMethod::Depth}) {
    SCOPED_TRACE(static_cast<int>(method));
    TProgram one(Default);
    const std::vector<std::uint8_t> alone = SceneRun(one, scene, method);
    for (const TThreading& threading : Threadings) {
      SCOPED_TRACE(threading.Name);
      TProgram program(Default, threading.Threads);
      program.Renderer.SetGrain(threading.Grain);
      EXPECT_TRUE(SceneRun(program, scene, method) == alone);
      EXPECT_EQ(program.Renderer.LastRun().CellsPainted, one.Renderer.LastRun().CellsPainted);
    }
  }
}

}  // namespace
