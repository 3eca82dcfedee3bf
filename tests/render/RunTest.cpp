// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/PictureSize.h"
#include "render/Cells.h"
#include "render/SurfaceGrid.h"
#include "tests/render/RunFixture.h"

namespace {

// True only for a non-empty run of ASCII digits, so "0" and "1234" pass while "", "1.5" and "-3"
// fail; the cast to unsigned char keeps std::isdigit defined for bytes above 127.
bool IsWholeNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

using SortRun = TRunFixture;
using LayersRun = TRunFixture;
using BothMethods = TRunFixture;

// The defaults' 40 and 20 segments give 41 × 21 = 861 grid points, one cell each. Painting from
// the farthest record, store index 860, down to index 0, the run repaints at indices 800, 700, ..
// 100 and at 0, nine times in all, and the host counts the same nine.
TEST_F(SortRun, DefaultsStoreSortAndPaint861CellsWithNineRepaints) {
  ASSERT_EQ(RunSort(), "");
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_TRUE(Stats().Completed);
  EXPECT_EQ(Stats().GridPoints, 861);
  EXPECT_EQ(Stats().CellsPainted, 861);
  EXPECT_EQ(Stats().Repaints, 9);
  EXPECT_EQ(Host.Repaints, 9);
  EXPECT_EQ(Host.MessageRounds, 1);
  EXPECT_TRUE(Host.ViewShown);
  // The read-out is the duration as whole digits, while the stored TimeSort keeps it as a positive
  // double.
  EXPECT_TRUE(IsWholeNumber(Host.SortTime)) << Host.SortTime;
  EXPECT_GT(Renderer.RunParameters().TimeSort, 0.0);
  // Only the read-out of the method that ran is written; the layers read-out keeps its starting
  // "0".
  EXPECT_EQ(Host.LayerTime, "0");
  // A lower bound, not an exact count: the default torus covers well over 50000 of the picture's
  // pixels.
  EXPECT_GT(PaintedPixels(), 50000);
  // The cells lie in the store from the nearest to the farthest.
  for (int i = 1; i < 861; ++i) EXPECT_LE(Renderer.CellStore().Keys[i - 1], Renderer.CellStore().Keys[i]) << i;
}

// Layers makes one walk more than it has slabs, and each slab ends with a repaint, so 36 slabs
// give 37 walks and 36 repaints; 1719 paintings of 861 cells means cells are painted more than
// once across the slabs.
TEST_F(LayersRun, DefaultsSweep36SlabsOverTheDepthRange) {
  ASSERT_EQ(RunLayers(), "");
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_EQ(Stats().GridPoints, 861);
  EXPECT_EQ(Stats().Slabs, 36);
  EXPECT_EQ(Stats().Walks, 37);
  EXPECT_EQ(Stats().Repaints, 36);
  EXPECT_EQ(Stats().CellsPainted, 1719);
  // The depth range is held to within 5e-4, the three decimals given.
  EXPECT_NEAR(Stats().DepthMin, -5.617, 5e-4);
  EXPECT_NEAR(Stats().DepthMax, 5.428, 5e-4);
  EXPECT_TRUE(IsWholeNumber(Host.LayerTime)) << Host.LayerTime;
  EXPECT_GT(Renderer.RunParameters().TimeLayer, 0.0);
  EXPECT_EQ(Host.SortTime, "0");
}

// The layers picture is copied before the sort run paints over the same view. Each pixel is three
// bytes, so x steps by 3 over a row of PictureSize * 3 bytes; the exact 149 pins the painting of
// both methods at once.
TEST_F(BothMethods, LayersAndSortPicturesOfTheDefaultsDifferIn149Pixels) {
  ASSERT_EQ(RunLayers(), "");
  const TImage layers = View.Image;
  ASSERT_EQ(RunSort(), "");
  long differing = 0;
  for (int y = 0; y < PictureSize; ++y) {
    for (int x = 0; x < PictureSize * 3; x += 3) {
      const std::uint8_t* a = layers.ScanLine(y) + x;
      const std::uint8_t* b = View.Image.ScanLine(y) + x;
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ++differing;
    }
  }
  EXPECT_EQ(differing, 149);
}

TEST_F(LayersRun, AHundredSegmentsOfZeroTo628VisitOnlyAHundredValuesOfR) {
  // With 100 segments the r step is 0.0628; one segment of s gives just its two limits.
  Texts.Surface.SegmR = "100";
  Texts.Surface.SegmS = "1";
  ASSERT_EQ(RunLayers(), "");
  // s visits 3.14 and 6.28; r stops at about 6.2172, the hundredth addition
  // landing just above 6.28.
  EXPECT_EQ(Stats().GridPoints, 100 * 2);
}

// A negative r step lets sort visit only r = 6.28, so the grid is 1 × 21 points, each painted.
TEST_F(BothMethods, ARangeGivenBackwardsVisitsItsFirstValueOnly) {
  Texts.Surface.R1 = "6.28";
  Texts.Surface.R2 = "0";
  ASSERT_EQ(RunSort(), "");
  EXPECT_EQ(Stats().GridPoints, 21);
  EXPECT_EQ(Stats().CellsPainted, 21);

  // With s backwards too the grid shrinks to one point, painted and repainted once; two s segments
  // are accepted here, while a backwards s over one segment is refused further down as a walk that
  // never ends.
  Texts.Surface.S1 = "6.28";
  Texts.Surface.S2 = "3.14";
  Texts.Surface.SegmS = "2";
  ASSERT_EQ(RunSort(), "");
  EXPECT_EQ(Stats().GridPoints, 1);
  EXPECT_EQ(Stats().CellsPainted, 1);
  EXPECT_EQ(Stats().Repaints, 1);
}

// CodeZ's first item is set to a marker before the runs: after Y fails to compile, CodeX holds the
// compiled X formula, whose first item has kind 'R', while CodeZ still holds the marker, so
// compiling goes X, Y, Z and stops at Y. The failure comes as an error box message rather than a
// fault, hence the empty fault text.
TEST_F(BothMethods, ABadYFormulaStopsTheRunAfterCompilingXAndBeforeZ) {
  Renderer.RunParameters().CodeZ.Items[0] = TPostfixItem{'K', 42.0};
  Texts.Surface.RovY = "cos(r";
  // Both methods run in turn against the same marker, since neither reaches Z; the errors are
  // cleared so each pass sees only its own message.
  for (const bool sort : {true, false}) {
    SCOPED_TRACE(sort ? "sort" : "layers");
    Host.Errors.clear();
    ASSERT_EQ(sort ? RunSort() : RunLayers(), "");
    ASSERT_EQ(Host.Errors.size(), 1u);
    EXPECT_EQ(Host.Errors[0], "Chybny vyraz");
    EXPECT_EQ(Renderer.RunParameters().CodeX.Items[0].Kind, 'R');
    EXPECT_EQ(Renderer.RunParameters().CodeZ.Items[0].Kind, 'K');
    // The view is shown even so, but nothing is painted and no repaint is asked.
    EXPECT_TRUE(Host.ViewShown);
    EXPECT_EQ(PaintedPixels(), 0);
    EXPECT_EQ(Host.Repaints, 0);
    EXPECT_FALSE(Stats().Completed);
  }
  // A run that ends on a message leaves both read-outs and both stored durations at zero.
  EXPECT_EQ(Host.SortTime, "0");
  EXPECT_EQ(Host.LayerTime, "0");
  EXPECT_EQ(Renderer.RunParameters().TimeSort, 0.0);
  EXPECT_EQ(Renderer.RunParameters().TimeLayer, 0.0);
}

TEST_F(BothMethods, AFormulaFailingBeyondTheLastRowStopsLayersMidSweepAndSortBeforePainting) {
  // r takes the values 0, 0.25, .. 1 exactly; only the far corners of the
  // last row, at r = 1.25, leave the root's domain.
  Texts.Surface.R1 = "0";
  Texts.Surface.R2 = "1";
  Texts.Surface.SegmR = "4";
  Texts.Surface.RovX = "4*cos(s)*sqrt(1-r)";
  Texts.Surface.RovY = "4*sin(s)";
  Texts.Surface.RovZ = "3*r";

  // Layers walks the whole 5 × 21 grid first, then fails in the sweep after some slabs were
  // painted and repainted, so the picture is partly drawn while the time stays "0".
  ASSERT_EQ(RunLayers(), "");
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors[0], "Záporný argument odmocniny");
  EXPECT_EQ(Stats().GridPoints, 5 * 21);  // the first pass went through
  EXPECT_GT(Stats().CellsPainted, 0);
  EXPECT_EQ(Stats().Repaints, Stats().Slabs);
  EXPECT_GT(PaintedPixels(), 0);
  EXPECT_EQ(Host.LayerTime, "0");
  EXPECT_EQ(Renderer.RunParameters().TimeLayer, 0.0);

  // Sort clears the picture layers left, then meets the same failure before it paints anything, so
  // no pixel differs from the background and no repaint is made.
  Host.Errors.clear();
  ASSERT_EQ(RunSort(), "");
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors[0], "Záporný argument odmocniny");
  EXPECT_EQ(PaintedPixels(), 0);
  EXPECT_EQ(Stats().Repaints, 0);
  EXPECT_EQ(Host.SortTime, "0");
}

// Zero r segments divide the r range by zero, and the run returns the fault's text rather than a
// message. With R2 equal to R1 the range is zero too, and 0 / 0 gives the invalid operation
// instead. A segment count of 0.9 is taken as zero and divides by zero again.
TEST_F(BothMethods, ZeroSegmentsRaiseTheDivisionFault) {
  Texts.Surface.SegmR = "0";
  EXPECT_EQ(RunSort(), "Floating point division by zero");
  EXPECT_EQ(RunLayers(), "Floating point division by zero");
  Texts.Surface.R2 = Texts.Surface.R1;
  EXPECT_EQ(RunSort(), "Invalid floating point operation");
  Texts.Surface.SegmR = "40";
  Texts.Surface.SegmS = "0.9";
  EXPECT_EQ(RunSort(), "Floating point division by zero");
  EXPECT_EQ(Host.SortTime, "0");
  EXPECT_EQ(Renderer.RunParameters().TimeSort, 0.0);
  // Each fault was shown once, as the run returned it.
  EXPECT_EQ(Host.Errors, (std::vector<std::string>{"Floating point division by zero",
                                                    "Floating point division by zero",
                                                    "Invalid floating point operation",
                                                    "Floating point division by zero"}));
}

// One refused input: the six walk texts as typed, and the message WalkRefusal builds from the
// walk's letter, its limits and its segment count.
struct TRefusalCase {
  const char* Name;
  const char* R1;
  const char* R2;
  const char* SegmR;
  const char* S1;
  const char* S2;
  const char* SegmS;
  std::string Message;
};

// Each case gives a step that cannot reach the far limit: zero when the limits are equal, pointing
// away when the segments are negative or when s runs backwards over one segment. Near 1e20 doubles
// lie 16384 apart, so a step of about 100 is lost in rounding and the walk stands still.
TEST_F(BothMethods, InputsWhoseWalkWouldNeverEndAreRefusedBeforePainting) {
  const TRefusalCase cases[] = {
      {"equal r limits", "2", "2", "40", "3.14", "6.28", "20", WalkRefusal('r', 2, 2, 40)},
      {"negative r segments", "0", "6.28", "-40", "3.14", "6.28", "20", WalkRefusal('r', 0, 6.28, -40)},
      {"equal s limits", "0", "6.28", "40", "1", "1", "20", WalkRefusal('s', 1, 1, 20)},
      {"backwards s, one segment", "0", "6.28", "40", "6.28", "3.14", "1", WalkRefusal('s', 6.28, 3.14, 1)},
      {"r step lost in rounding", "100000000000000000000", "100000000000000100000", "1000", "3.14",
       "6.28", "20", WalkRefusal('r', 1e20, 100000000000000100000.0, 1000)},
      {"s step lost in rounding", "0", "6.28", "40", "100000000000000000000",
       "100000000000000100000", "1000", WalkRefusal('s', 1e20, 100000000000000100000.0, 1000)},
  };
  for (const TRefusalCase& c : cases) {
    for (const bool sort : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (sort ? " sort" : " layers"));
      // A fresh host per pass, so the one expected error, the repaint count and the read-out
      // belong to this case alone.
      Host = THeadlessHost{};
      Texts.Surface.R1 = c.R1;
      Texts.Surface.R2 = c.R2;
      Texts.Surface.SegmR = c.SegmR;
      Texts.Surface.S1 = c.S1;
      Texts.Surface.S2 = c.S2;
      Texts.Surface.SegmS = c.SegmS;
      ASSERT_EQ(sort ? RunSort() : RunLayers(), "");
      ASSERT_EQ(Host.Errors.size(), 1u);
      EXPECT_EQ(Host.Errors[0], c.Message);
      EXPECT_EQ(PaintedPixels(), 0);
      EXPECT_EQ(Host.Repaints, 0);
      EXPECT_EQ(sort ? Host.SortTime : Host.LayerTime, "0");
    }
  }
}

// Sort accepts a backwards r range but layers refuses it: the 21 points at r = 6.28 are evaluated,
// then the refusal names the step (0 - 6.28) / 40 = -0.157 and nothing is painted.
TEST_F(LayersRun, ABackwardsRStepThatWouldNeverEndTheSweepIsRefused) {
  Texts.Surface.R1 = "6.28";
  Texts.Surface.R2 = "0";
  ASSERT_EQ(RunLayers(), "");
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors[0], SweepRefusal(-0.157));
  EXPECT_EQ(Stats().GridPoints, 21);
  EXPECT_EQ(PaintedPixels(), 0);
  EXPECT_EQ(Host.LayerTime, "0");
}

// 447 segments over 0 to 447 give 448 values each way, 448 × 448 = 200704 cells, above the store's
// 200001; the run refuses before walking the grid and names that capacity.
TEST_F(SortRun, AGridBeyondTheStoreIsRefusedNamingItsSize) {
  Texts.Surface.R1 = "0";
  Texts.Surface.R2 = "447";
  Texts.Surface.SegmR = "447";
  Texts.Surface.S1 = "0";
  Texts.Surface.S2 = "447";
  Texts.Surface.SegmS = "447";
  ASSERT_EQ(RunSort(), "");
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors[0], StoreRefusal());
  EXPECT_NE(Host.Errors[0].find("200001"), std::string::npos);
  EXPECT_EQ(PaintedPixels(), 0);
  EXPECT_EQ(Stats().GridPoints, 0);
}

// 3 r values times 66667 s values is exactly 200001, the store's capacity. The last record is
// marked beforehand with a key of -1 and a corner at -1, so the checks after the run prove it was
// written: it holds a cell of r = 2, the last r value.
TEST_F(SortRun, AGridOfExactly200001CellsFillsTheStoreToItsLastRecord) {
  Texts.Surface.R1 = "0";
  Texts.Surface.R2 = "2";
  Texts.Surface.SegmR = "2";
  Texts.Surface.S1 = "0";
  Texts.Surface.S2 = "66666";
  Texts.Surface.SegmS = "66666";
  Texts.Surface.RovX = "r";
  Texts.Surface.RovY = "s/10000";
  Texts.Surface.RovZ = "0";
  Renderer.CellStore().Keys[CellCapacity - 1] = -1.0;
  Renderer.CellStore().Cell[CellCapacity - 1].Corner0 = {-1.0, -1.0, -1.0};
  ASSERT_EQ(RunSort(), "");
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_EQ(Stats().GridPoints, CellCapacity);
  EXPECT_EQ(Stats().CellsPainted, CellCapacity);
  EXPECT_GT(Renderer.CellStore().Keys[CellCapacity - 1], 0.0);
  EXPECT_EQ(Renderer.CellStore().Cell[CellCapacity - 1].Corner0.x, 2.0);
}

// Each renderer keeps its cells in a store of its own, reused from run to
// run: a second program's run leaves the first one's cells as they were.
TEST_F(SortRun, EachRendererKeepsItsOwnCellStoreFromRunToRun) {
  // The store's address and its first 861 keys are kept to compare after a second renderer, with
  // the view distance at 9, sorts cells of its own.
  ASSERT_EQ(RunSort(), "");
  const TCellStore* const store = &Renderer.CellStore();
  const std::vector<double> keys(store->Keys, store->Keys + 861);

  TDraw3D otherView;
  otherView.SetImageSize(PictureSize, PictureSize);
  THeadlessHost otherHost;
  TRenderer other(otherView, otherHost);
  TPanelTexts nearer;
  nearer.View.D = "9";
  ASSERT_EQ(other.Run(PanelRequest(nearer, TRunMethod::Sort)).Outcome.Kind, TOutcomeKind::Completed);
  ASSERT_EQ(other.LastRun().GridPoints, 861);
  // The other renderer's store lies elsewhere and its keys differ, while the first store's keys
  // are as they were.
  EXPECT_NE(&other.CellStore(), store);
  EXPECT_NE(std::vector<double>(other.CellStore().Keys, other.CellStore().Keys + 861), keys);
  EXPECT_EQ(std::vector<double>(store->Keys, store->Keys + 861), keys);

  // A new run of the first renderer uses the same store again.
  ASSERT_EQ(RunSort(), "");
  EXPECT_EQ(&Renderer.CellStore(), store);
}

// All points lie at the origin, so every key is equal; the sort must still place each of the 861
// cells once and finish.
TEST_F(SortRun, EqualKeysSortAndPaintEveryCellOnce) {
  Texts.Surface.RovX = "0";
  Texts.Surface.RovY = "0";
  Texts.Surface.RovZ = "0";
  ASSERT_EQ(RunSort(), "");
  EXPECT_EQ(Stats().CellsPainted, 861);
  EXPECT_TRUE(Stats().Completed);
}

// A constant surface has a depth range of zero, so no slab is swept and nothing painted; unlike a
// refused run, this one still writes its time.
TEST_F(LayersRun, ASurfaceOfOneDepthSweepsNoSlabButShowsItsTime) {
  Texts.Surface.RovX = "1";
  Texts.Surface.RovY = "1";
  Texts.Surface.RovZ = "1";
  ASSERT_EQ(RunLayers(), "");
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_EQ(Stats().Slabs, 0);
  EXPECT_EQ(Host.Repaints, 0);
  EXPECT_EQ(PaintedPixels(), 0);
  EXPECT_TRUE(IsWholeNumber(Host.LayerTime));
}

// Ratio writes its text only when TimeSort is above zero: before any run it stays "0", and a
// negative sort time keeps the previous "2.3". After one sort run TimeLayer is still 0, shown as
// "0.0"; 9 / 4 = 2.25 shows with one decimal as "2.3".
TEST_F(BothMethods, RatioWaitsForASortTimeAndDividesTheStoredDurations) {
  Renderer.Ratio();
  EXPECT_EQ(Host.RatioText, "0");
  ASSERT_EQ(RunSort(), "");
  Renderer.Ratio();
  EXPECT_EQ(Host.RatioText, "0.0");
  Renderer.RunParameters().TimeLayer = 2.25 * Renderer.RunParameters().TimeSort;
  Renderer.Ratio();
  EXPECT_EQ(Host.RatioText, FormatRatio(Renderer.RunParameters().TimeLayer, Renderer.RunParameters().TimeSort));
  Renderer.RunParameters().TimeLayer = 9.0;
  Renderer.RunParameters().TimeSort = 4.0;
  Renderer.Ratio();
  EXPECT_EQ(Host.RatioText, "2.3");
  Renderer.RunParameters().TimeSort = -1.0;
  Renderer.Ratio();
  EXPECT_EQ(Host.RatioText, "2.3");
}

// A field that is not a number ends the run before the view is shown or any message round: the
// outcome names the field by its label, and the host shows that text once.
TEST_F(BothMethods, AMalformedNumberStopsTheRunBeforeItStarts) {
  Texts.View.Beta = "25x";
  const TRunOutcome outcome = Run(TRunMethod::Sort);
  EXPECT_EQ(outcome.Kind, TOutcomeKind::MalformedField);
  EXPECT_EQ(outcome.Text, "Vertical angle: \"25x\" is not a number");
  EXPECT_EQ(Host.Errors, std::vector<std::string>{outcome.Text});
  EXPECT_FALSE(Host.ViewShown);
  EXPECT_EQ(Host.MessageRounds, 0);
  EXPECT_EQ(Host.SortTime, "0");
}

// A run gives back how it ended and what it did, and points at the picture,
// which stays in the view.
TEST_F(BothMethods, TheResultHoldsTheOutcomeAndTheStatsAndPointsAtTheViewsPicture) {
  // Seconds is the stored duration of the method that ran, and Picture is the address of the
  // view's own image, not of a separate copy.
  for (const TRunMethod method : {TRunMethod::Sort, TRunMethod::Layers}) {
    const TRunResult result = Renderer.Run(Request(method));
    EXPECT_EQ(result.Outcome.Kind, TOutcomeKind::Completed);
    EXPECT_TRUE(result.Stats.Completed);
    EXPECT_EQ(result.Stats.CellsPainted, Stats().CellsPainted);
    EXPECT_EQ(result.Stats.Seconds, method == TRunMethod::Sort ? Renderer.RunParameters().TimeSort
                                                               : Renderer.RunParameters().TimeLayer);
    EXPECT_EQ(result.Picture, &View.Image);
  }
}

// A scene of no surface is refused with a message before anything is read,
// shown or painted, and so is the evaluation of its grid; a mesh is made
// of one surface, so the evaluation of a scene of two is refused too.
TEST_F(BothMethods, AnEmptySceneIsRefusedAndAMeshOfTwoSurfaces) {
  // A sort run first leaves a painted picture, so the byte comparison proves the refusals paint
  // nothing.
  ASSERT_EQ(RunSort(), "");
  const TImage before = View.Image;
  for (const std::size_t surfaces : {std::size_t{2}, std::size_t{0}}) {
    TRunRequest request = Request(TRunMethod::Sort);
    // Resizing to 2 copies the panel's surface into a second one; resizing to 0 empties the scene.
    request.Scene.Surfaces.resize(surfaces, request.Scene.Surfaces.front());
    // A malformed field would be refused too; the count is refused first.
    request.Scene.View.Beta = "25x";
    const std::string refusal = SurfaceCountRefusal(surfaces);
    EXPECT_EQ(refusal, surfaces == 0 ? "The runs paint one surface or more; this scene has none."
                                     : "A mesh is made of one surface; this scene has 2.");
    // Resets the host's record, runs the command and checks the refusal: the count's message,
    // shown once, no view shown, no message round and every byte of the picture as before.
    const auto expectRefused = [&](auto&& command) {
      Host.Errors.clear();
      Host.ViewShown = false;
      Host.MessageRounds = 0;
      const TRunOutcome outcome = command();
      EXPECT_EQ(outcome.Kind, TOutcomeKind::Message);
      EXPECT_EQ(outcome.Text, refusal);
      EXPECT_EQ(Host.Errors, std::vector<std::string>{refusal});
      EXPECT_FALSE(Host.ViewShown);
      EXPECT_EQ(Host.MessageRounds, 0);
      EXPECT_EQ(std::memcmp(View.Image.Bits(), before.Bits(), before.BytesPerLine() * static_cast<std::size_t>(before.Height())), 0);
    };
    // Only the empty scene is tried on the runs, since a run paints several surfaces; a scene of
    // two is refused by the grid evaluation alone.
    const std::vector<TRunMethod> refusing =
        surfaces == 0 ? std::vector{TRunMethod::Sort, TRunMethod::Layers, TRunMethod::Depth, TRunMethod::Lines}
                      : std::vector<TRunMethod>{};
    for (const TRunMethod method : refusing) {
      SCOPED_TRACE(static_cast<int>(method));
      request.Method = method;
      expectRefused([&] {
        const TRunResult result = Renderer.Run(request);
        EXPECT_FALSE(result.Stats.Completed);
        return result.Outcome;
      });
    }
    // The grid evaluation is refused for both counts and leaves the grid without points.
    TSurfaceGrid grid;
    expectRefused([&] { return Renderer.EvaluateGrid(request, grid); });
    EXPECT_TRUE(grid.Points.empty());
  }
}

}  // namespace

namespace {

// Runs of several surfaces: the default torus first, then a second surface.
class TSceneRun : public TRunFixture {
protected:
  // Builds the panel's request, appends each further surface with its texts and default-made
  // colour and facets, then sets facets[i] on surface i, so facets must not outnumber the
  // surfaces. The host's errors are cleared so only this run's show.
  TRunResult RunScene(TRunMethod method, const std::vector<TSurfaceTexts>& more,
                      const std::vector<TFacetColours>& facets = {}) {
    TRunRequest request = Request(method);
    for (const TSurfaceTexts& texts : more) request.Scene.Surfaces.push_back({texts, {}, {}});
    for (std::size_t i = 0; i < facets.size(); ++i) request.Scene.Surfaces[i].Facets = facets[i];
    Host.Errors.clear();
    return Renderer.Run(request);
  }
};

struct TSurfaceFailure {
  const char* Name;
  TFieldText Field;
  const char* Text;
};

// A formula's message from a surface of several names the surface beside
// the formula, in the outcome and in the error box, where the formula stands
// nowhere in sight; the message itself is that of the surface run alone.
// So do a walk that would never end and the holes of a line drawing.
TEST_F(TSceneRun, AFailureNamesTheSurfaceItCameFrom) {
  // The compile failure and the ln of s - 4, which fails for the default s values below 4, carry a
  // formula; the backwards r walk carries none. Each is first run alone to learn its message, then
  // as the second surface behind the default one.
  const TSurfaceFailure failures[] = {
      {"a formula that does not compile", &TSurfaceTexts::RovY, "cos(r"},
      {"a formula failing in the walk", &TSurfaceTexts::RovZ, "2*sin(s)+ln(s-4)"},
      {"a walk that never ends", &TSurfaceTexts::R2, "0"},
  };
  for (const TSurfaceFailure& failure : failures) {
    for (const TRunMethod method : {TRunMethod::Sort, TRunMethod::Layers, TRunMethod::Depth, TRunMethod::Lines}) {
      SCOPED_TRACE(std::string(failure.Name) + ", method " + std::to_string(static_cast<int>(method)));
      TPanelTexts failing;
      // The field is a member of the surface texts, and FieldText gives a reference to it inside
      // the panel texts.
      FieldText(failing, failure.Field) = failure.Text;
      Texts = failing;
      Host.Errors.clear();
      const TRunOutcome alone = Run(method);
      ASSERT_EQ(alone.Kind, TOutcomeKind::Message);
      ASSERT_EQ(Host.Errors.size(), 1u);
      const std::string aloneError = Host.Errors[0];
      Texts = TPanelTexts{};
      const TRunOutcome outcome = RunScene(method, {failing.Surface}).Outcome;
      EXPECT_EQ(outcome.Kind, TOutcomeKind::Message);
      // A message with a formula keeps its text and names the surface in the formula, shown under
      // the text in the error box; a message without one takes the surface's name in front of its
      // text.
      if (alone.Formula.empty()) {
        EXPECT_EQ(outcome.Text, "Surface 2: " + alone.Text);
        EXPECT_EQ(outcome.Formula, "");
        EXPECT_EQ(Host.Errors, std::vector<std::string>{"Surface 2: " + aloneError});
      } else {
        EXPECT_EQ(outcome.Text, alone.Text);
        EXPECT_EQ(outcome.Formula, "surface 2: " + alone.Formula);
        EXPECT_EQ(Host.Errors, std::vector<std::string>{alone.Text + "\n" + outcome.Formula});
      }
      EXPECT_FALSE(Stats().Completed);
    }
  }
}

// The store holds the cells of all the surfaces together: two surfaces of
// 100001 cells each, either of which fits alone, are refused by their sum.
TEST_F(TSceneRun, TheStoreLimitCountsTheCellsOfAllSurfaces) {
  // 11 r values times 9091 s values make 100001 cells, which fit alone; a second copy makes
  // 200002, one over the store's 200001, and both Sort and Depth refuse before walking the grid.
  Texts.Surface.SegmR = "10";
  Texts.Surface.SegmS = "9090";
  ASSERT_EQ(RunSort(), "");
  ASSERT_EQ(Stats().GridPoints, 100001);
  for (const TRunMethod method : {TRunMethod::Sort, TRunMethod::Depth}) {
    SCOPED_TRACE(static_cast<int>(method));
    const TRunResult result = RunScene(method, {Texts.Surface});
    EXPECT_EQ(result.Outcome.Text, SceneStoreRefusal());
    EXPECT_EQ(Host.Errors, std::vector<std::string>{SceneStoreRefusal()});
    EXPECT_EQ(Stats().GridPoints, 0);
    EXPECT_EQ(PaintedPixels(), 0);
  }
  // One cell fewer: the two fill the store to its last cell.
  TSurfaceTexts fewer = Texts.Surface;
  // 10 × 10000 = 100000 cells beside the first 100001 fill the 200001 exactly.
  fewer.SegmR = "9";
  fewer.SegmS = "9999";
  ASSERT_EQ(RunScene(TRunMethod::Sort, {fewer}).Outcome.Kind, TOutcomeKind::Completed);
  EXPECT_EQ(Stats().GridPoints, CellCapacity);
}

// Maps a pixel of the panel's front colour to the surface's front and one of its back colour to
// the surface's back; any other colour, background included, is kept.
TColour Swapped(TColour pixel, const TFacetColours& facets) {
  const auto same = [](TColour a, TColour b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; };
  if (same(pixel, FrontColour)) return facets.Front;
  if (same(pixel, BackColour)) return facets.Back;
  return pixel;
}

// A surface in facet colours of its own: each pixel of the panel's front
// and back colour takes the surface's, and every other pixel stays.
TEST_F(TSceneRun, ASurfacePaintsItsOwnFacetColours) {
  // For each method the panel's picture is taken first, then the same surface is run with its own
  // facets, and every pixel must equal the panel's pixel passed through Swapped. Pixels are stored
  // blue, green, red, hence the reversed byte order.
  const TFacetColours own{{200, 30, 90}, {20, 110, 60}};
  for (const TRunMethod method : {TRunMethod::Sort, TRunMethod::Layers, TRunMethod::Depth}) {
    SCOPED_TRACE(static_cast<int>(method));
    ASSERT_EQ(Run(method).Kind, TOutcomeKind::Completed);
    const TImage panel = View.Image;
    ASSERT_EQ(RunScene(method, {}, {own}).Outcome.Kind, TOutcomeKind::Completed);
    long long swapped = 0;
    long long differing = 0;
    for (int y = 0; y < View.Image.Height(); ++y)
      for (int x = 0; x < View.Image.Width(); ++x) {
        const std::uint8_t* before = panel.ScanLine(y) + 3 * x;
        const std::uint8_t* after = View.Image.ScanLine(y) + 3 * x;
        const TColour expected = Swapped({before[2], before[1], before[0]}, own);
        differing += expected.Red != after[2] || expected.Green != after[1] || expected.Blue != after[0] ? 1 : 0;
        swapped += before[2] != expected.Red ? 1 : 0;
      }
    EXPECT_EQ(differing, 0);
    // Over 10000 changed pixels, counted by their red byte, keep the check from passing on a
    // picture where the facet colours barely appear.
    EXPECT_GT(swapped, 10000);
  }
}

}  // namespace

namespace {

using DeepSweep = TRunFixture;

// A grid of four points, r and s from 0 to 1 in one step each, so that the
// slab step 2 x DR is 2 and the slab count is about the depth range / 2;
// the depth of (0, 0, z) is z sin 25 degrees.
void FourPointGrid(TPanelTexts& panel, const char* z) {
  panel.Surface.R1 = "0";
  panel.Surface.R2 = "1";
  panel.Surface.SegmR = "1";
  panel.Surface.S1 = "0";
  panel.Surface.S2 = "1";
  panel.Surface.SegmS = "1";
  panel.Surface.RovX = "r";
  panel.Surface.RovY = "s";
  panel.Surface.RovZ = z;
}

TEST_F(DeepSweep, ASweepOfTooManySlabsIsRefusedBeforePainting) {
  FourPointGrid(Texts, "1000000000000*s");  // about 211,000,000,000 slabs
  ASSERT_EQ(RunLayers(), "");
  ASSERT_EQ(Host.Errors.size(), 1u);
  // 1e12 × sin 25° / 2 is about 211,310,000,000 slabs, so the message begins with 2113; rfind from
  // position 0 tests that it begins with the text.
  EXPECT_EQ(Host.Errors[0].rfind("The Layers sweep would take 2113", 0), 0u) << Host.Errors[0];
  EXPECT_NE(Host.Errors[0].find("over 4 grid points"), std::string::npos) << Host.Errors[0];
  EXPECT_EQ(PaintedPixels(), 0);
  EXPECT_EQ(Host.Repaints, 0);
  EXPECT_EQ(Host.LayerTime, "0");
}

TEST_F(DeepSweep, ADeepSweepWithinTheBudgetRunsToTheEnd) {
  // 100000 × sin 25° ≈ 42262 of depth over a slab step of 2 gives about 21131 slabs, inside the
  // bounds below.
  FourPointGrid(Texts, "100000*s");  // about 21,100 slabs
  ASSERT_EQ(RunLayers(), "");
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_TRUE(Stats().Completed);
  EXPECT_GT(Stats().Slabs, 21000);
  EXPECT_LT(Stats().Slabs, 21200);
}

}  // namespace
