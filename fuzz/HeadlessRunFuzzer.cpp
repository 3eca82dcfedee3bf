// SPDX-License-Identifier: GPL-3.0-or-later
// Whole runs of the three methods on the headless host, with fuzzed panel texts:
// formulas, ranges, segment counts, angles, distance and world window. Each
// run ends completed, with one message in the error box, or with a fault or
// a malformed-number error escaping to the caller, and in every case the
// picture, the read-outs and the stored durations are what they must be.
//
// The same runs with every point evaluated as its visit comes must leave
// the program exactly as the runs that evaluate ahead do, and so must runs
// on two threads, with a grain so fine that these small grids' blocks stay
// small and their cells are sorted side by side.
//
// Input: text lines. The first line picks which method runs first ("l..."
// for Layers) and, holding a "+", turns the light on; the next sixteen are
// the panel's number and formula fields in the order the run reads them (X1
// X2 Y1 Y2 R1 R2 S1 S2 SegmR SegmS RovX RovY RovZ Alfa Beta D), and an
// eighteenth line, if there is one, is the colour formula. Missing lines
// keep the panel's defaults; without the colour line the runs paint the
// two flat colours. Depth runs last, on the cells Sort stored.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/NumberText.h"
#include "fuzz/FuzzCheck.h"
#include "graphics/ColourMap.h"
#include "graphics/Draw3D.h"
#include "graphics/PictureSize.h"
#include "render/Cells.h"
#include "render/Colouring.h"
#include "render/HeadlessHost.h"
#include "render/PanelTexts.h"
#include "render/Renderer.h"
#include "render/Walk.h"
#include "tests/support/PointByPointWalk.h"

namespace {

// The checks that scan whole pictures are left out of the coverage the
// fuzzer steers by: their branches say nothing about the runs, and tracing
// them would cost most of the time of every input.
#define VANTORA_NO_COVERAGE __attribute__((no_sanitize("coverage")))

// Thrown by the host to cut a long sweep short; not a result of the run.
struct TStopRun {};

// The Layers sweep has as many slabs as the depth range holds double r
// steps, which a formula can make as large as it likes. A handful of slabs
// shows everything a sweep can do; the rest would only cost time.
constexpr int RepaintLimit = 6;

class TFuzzHost : public THeadlessHost {
public:
  void RepaintImage() override {
    THeadlessHost::RepaintImage();
    if (Repaints > RepaintLimit) throw TStopRun{};
  }
};

// Segment counts stay small so that every grid is a few dozen cells. Counts
// beyond the 32-bit range, the extreme 32-bit ones and malformed texts pass
// unchanged: they are refused or fault before any grid is walked.
std::string CappedSegments(const std::string& text) {
  constexpr double Largest = 8;
  double value = 0.0;
  try {
    value = TextToReal(text);
  } catch (...) {
    return text;
  }
  const double whole = std::trunc(value);
  if (std::fabs(whole) <= Largest || !(std::fabs(whole) < 2147483647.0)) return text;
  return std::to_string(static_cast<int>(std::fmod(whole, Largest + 1)));
}

// What an input asks for besides the panel.
struct TChoices {
  bool LayersFirst = false;
  bool Light = false;
  std::optional<std::string> Colour;
};

TPanelTexts PanelFromInput(std::string_view input, TChoices& choices) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    lines.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  choices.LayersFirst = !lines[0].empty() && lines[0][0] == 'l';
  choices.Light = lines[0].find('+') != std::string::npos;
  if (lines.size() > 17) choices.Colour = lines[17];
  TPanelTexts panel;
  for (std::size_t i = 0; i < ReadOrder.size() && i + 1 < lines.size(); ++i)
    FieldText(panel, ReadOrder[i]) = lines[i + 1];
  panel.Surface.SegmR = CappedSegments(panel.Surface.SegmR);
  panel.Surface.SegmS = CappedSegments(panel.Surface.SegmS);
  return panel;
}

// The four colours of a run differ in their blue byte, which therefore
// tells which one a pixel must be.
VANTORA_NO_COVERAGE bool IsRunColour(const std::uint8_t* pixel) {
  static_assert(BackgroundColour.Blue != FrontColour.Blue && BackgroundColour.Blue != BackColour.Blue &&
                BackgroundColour.Blue != EdgeColour.Blue && FrontColour.Blue != BackColour.Blue &&
                FrontColour.Blue != EdgeColour.Blue && BackColour.Blue != EdgeColour.Blue);
  TColour colour;
  switch (pixel[0]) {
  case BackgroundColour.Blue: colour = BackgroundColour; break;
  case FrontColour.Blue: colour = FrontColour; break;
  case BackColour.Blue: colour = BackColour; break;
  case EdgeColour.Blue: colour = EdgeColour; break;
  default: return false;
  }
  return pixel[1] == colour.Green && pixel[2] == colour.Red;
}

// A coloured run paints the background, the edges and the colour map's
// colours, each also in its darker back version.
VANTORA_NO_COVERAGE bool IsColouredRunColour(const std::uint8_t* pixel) {
  static const std::set<std::tuple<int, int, int>> Colours = [] {
    std::set<std::tuple<int, int, int>> colours{{BackgroundColour.Red, BackgroundColour.Green, BackgroundColour.Blue},
                                                {EdgeColour.Red, EdgeColour.Green, EdgeColour.Blue}};
    TRunParameters parameters;
    parameters.RovColour = "s";
    TColouring colouring(parameters);
    colouring.Include(0);
    colouring.Include(ColourMapSize - 1);
    for (int i = 0; i < ColourMapSize; ++i) {
      const TFacetColours facet = colouring.Colours(i);
      colours.insert({facet.Front.Red, facet.Front.Green, facet.Front.Blue});
      colours.insert({facet.Back.Red, facet.Back.Green, facet.Back.Blue});
    }
    return colours;
  }();
  return Colours.contains({pixel[2], pixel[1], pixel[0]});
}

// After a clear, a run paints only with its four colours, or a coloured one
// with the map's: the marker colour of the triangle fill never survives, and
// nothing is left white. Under the light any shade may appear, but still
// never the marker.
VANTORA_NO_COVERAGE bool OnlyRunColours(const TImage& image, const TChoices& choices) {
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* row = image.ScanLine(y);
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint8_t* pixel = row + 3 * x;
      const bool fits = choices.Light ? !(pixel[0] == MarkerColour.Blue && pixel[1] == MarkerColour.Green &&
                                          pixel[2] == MarkerColour.Red)
                        : choices.Colour ? IsColouredRunColour(pixel)
                                         : IsRunColour(pixel);
      if (!fits) return false;
    }
  }
  return true;
}

VANTORA_NO_COVERAGE bool AllBackground(const TImage& image) {
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* row = image.ScanLine(y);
    for (int x = 0; x < image.Width(); ++x) {
      const std::uint8_t* pixel = row + 3 * x;
      if (pixel[0] != BackgroundColour.Blue || pixel[1] != BackgroundColour.Green ||
          pixel[2] != BackgroundColour.Red)
        return false;
    }
  }
  return true;
}

std::size_t ImageBytes(const TImage& image) {
  return image.BytesPerLine() * static_cast<std::size_t>(image.Height());
}

bool SameImage(const TImage& image, const std::vector<std::uint8_t>& bytes) {
  return ImageBytes(image) == bytes.size() && std::memcmp(image.Bits(), bytes.data(), bytes.size()) == 0;
}

// The text of a malformed number field of this panel.
bool IsInputErrorFor(const std::string& text, const TPanelTexts& panel) {
  for (const TPanelField& field : PanelFields)
    if (field.Kind != TFieldKind::Formula && text == TInputError(field.Label, FieldText(panel, field.Text)).what()) return true;
  return false;
}

bool IsRefusalOrMessage(const std::string& text, const TDraw3D& view, const TRunParameters& parameters,
                        const TRunStats& stats, const TSweepLimits& limits) {
  const double slabs = (stats.DepthMax - stats.DepthMin) / (2 * view.DR);
  return FuzzCheck::IsMessageText(text) || text == WalkRefusal('r', view.R1, view.R2, parameters.SegmR) ||
         text == WalkRefusal('s', view.S1, view.S2, parameters.SegmS) || text == StoreRefusal() ||
         text == GridRefusal(EstimateWalkValues(view.R1, view.DR, view.R2) *
                             EstimateWalkValues(view.S1, view.DS, view.S2), limits) ||
         text == SweepRefusal(view.DR) ||
         text == SlabBudgetRefusal(std::ceil(slabs), stats.GridPoints, limits);
}

// How a program evaluates: in blocks on one thread, the program's own way;
// in blocks of a few points on two threads, with the quicksort's
// partitions of a few cells sorted side by side; or point by point, the
// plain way.
enum class TEvaluation { OneThread, TwoThreads, PointByPoint };

struct TProgram {
  explicit TProgram(TEvaluation evaluation)
      : Renderer(View, Host, Limits, evaluation == TEvaluation::TwoThreads ? 2 : 1) {
    if (evaluation == TEvaluation::PointByPoint) Renderer.SetSurfaceWalk(PointByPoint);
    if (evaluation == TEvaluation::TwoThreads) Renderer.SetGrain({8, 2});
  }

  TPointByPointWalk PointByPoint;
  // The texts the runs of an input read.
  TPanelTexts Texts;
  TDraw3D View;
  TFuzzHost Host;
  // Small enough that no input runs for more than a few seconds under the
  // sanitizers; the refusals at the limits are the same as at the program's.
  static constexpr TSweepLimits Limits{2e7, 1e3};
  TRenderer Renderer;
  // The picture before a run, kept in one buffer for all inputs.
  std::vector<std::uint8_t> ImageBefore;
  // How the last run ended: with an outcome, or cut short by the host.
  TRunOutcome Outcome;
  bool CutShort = false;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The program that evaluates point by point, or on two threads, run on the
// same input, must be left exactly as the one that evaluates ahead on one:
// the same picture, the same outcome and boxes, the same counts, the walk
// ended at the same point.
VANTORA_NO_COVERAGE void RequireSameAsPlain(const TProgram& ahead, const TProgram& plain) {
  FUZZ_REQUIRE(ahead.CutShort == plain.CutShort);
  FUZZ_REQUIRE(ahead.Outcome.Kind == plain.Outcome.Kind);
  FUZZ_REQUIRE(ahead.Outcome.Text == plain.Outcome.Text);
  FUZZ_REQUIRE(ahead.Outcome.Formula == plain.Outcome.Formula);
  FUZZ_REQUIRE(ahead.Host.Errors == plain.Host.Errors);
  FUZZ_REQUIRE(ahead.Host.Repaints == plain.Host.Repaints);
  const TRunStats& a = ahead.Renderer.LastRun();
  const TRunStats& b = plain.Renderer.LastRun();
  FUZZ_REQUIRE(a.GridPoints == b.GridPoints && a.Walks == b.Walks && a.CellsPainted == b.CellsPainted &&
               a.Slabs == b.Slabs && a.Completed == b.Completed);
  FUZZ_REQUIRE(SameBits(a.DepthMin, b.DepthMin) && SameBits(a.DepthMax, b.DepthMax));
  FUZZ_REQUIRE(SameBits(ahead.View.R, plain.View.R) && SameBits(ahead.View.S, plain.View.S));
  FUZZ_REQUIRE(ImageBytes(ahead.View.Image) == ImageBytes(plain.View.Image) &&
               std::memcmp(ahead.View.Image.Bits(), plain.View.Image.Bits(), ImageBytes(plain.View.Image)) == 0);
}

void RunAndCheck(TProgram& program, bool layers, const TChoices& choices) {
  TDraw3D& view = program.View;
  const TRunParameters& parameters = program.Renderer.RunParameters();
  TFuzzHost& host = program.Host;

  program.ImageBefore.assign(view.Image.Bits(), view.Image.Bits() + ImageBytes(view.Image));
  const std::string readOutBefore = layers ? host.LayerTime : host.SortTime;
  const std::string otherReadOutBefore = layers ? host.SortTime : host.LayerTime;
  const double durationBefore = layers ? parameters.TimeLayer : parameters.TimeSort;
  const double otherDurationBefore = layers ? parameters.TimeSort : parameters.TimeLayer;
  const std::size_t errorsBefore = host.Errors.size();
  const int roundsBefore = host.MessageRounds;
  host.ViewShown = false;
  host.Repaints = 0;

  TRunOutcome outcome;
  program.CutShort = false;
  try {
    const TRunMethod method = layers ? TRunMethod::Layers : TRunMethod::Sort;
    outcome = program.Renderer.Run(PanelRequest(program.Texts, method, choices.Colour, choices.Light)).Outcome;
  } catch (const TStopRun&) {
    program.CutShort = true;
    return;
  }
  program.Outcome = outcome;
  const bool escaped = outcome.Kind == TOutcomeKind::Fault || outcome.Kind == TOutcomeKind::MalformedField;
  if (outcome.Kind == TOutcomeKind::Fault) FUZZ_REQUIRE(FuzzCheck::IsFaultText(outcome.Text));
  // Only the panel's reading fails this way, before the run has started.
  if (outcome.Kind == TOutcomeKind::MalformedField) {
    FUZZ_REQUIRE(IsInputErrorFor(outcome.Text, program.Texts));
    FUZZ_REQUIRE(!host.ViewShown);
  }

  const TRunStats& stats = program.Renderer.LastRun();
  const double duration = layers ? parameters.TimeLayer : parameters.TimeSort;
  const std::string& readOut = layers ? host.LayerTime : host.SortTime;
  FUZZ_REQUIRE(otherDurationBefore == (layers ? parameters.TimeSort : parameters.TimeLayer));
  FUZZ_REQUIRE(otherReadOutBefore == (layers ? host.SortTime : host.LayerTime));

  // A run that got past reading the panel let the messages through once,
  // showed the view and cleared it; one that did not left the picture alone.
  if (host.ViewShown) {
    FUZZ_REQUIRE(host.MessageRounds == roundsBefore + 1);
    FUZZ_REQUIRE(OnlyRunColours(view.Image, choices));
  } else {
    FUZZ_REQUIRE(escaped);
    FUZZ_REQUIRE(host.MessageRounds == roundsBefore);
    FUZZ_REQUIRE(SameImage(view.Image, program.ImageBefore));
  }
  FUZZ_REQUIRE(stats.Repaints == host.Repaints);

  // Whatever ended the run was shown once, as the command returned it.
  const bool failed = outcome.Kind != TOutcomeKind::Completed;
  FUZZ_REQUIRE(host.Errors.size() == errorsBefore + (failed ? 1u : 0u));
  if (failed) {
    // The box names the colour formula, which no field shows.
    const bool colourFormula = outcome.Formula.starts_with(FormulaLine(ColourLabel, ""));
    FUZZ_REQUIRE(host.Errors.back() == (colourFormula ? outcome.Text + "\n" + outcome.Formula : outcome.Text));
    // A run that does not complete keeps the method's duration and read-out.
    FUZZ_REQUIRE(!stats.Completed);
    FUZZ_REQUIRE(duration == durationBefore);
    FUZZ_REQUIRE(readOut == readOutBefore);
    if (outcome.Kind == TOutcomeKind::Message) {
      FUZZ_REQUIRE(IsRefusalOrMessage(outcome.Text, view, parameters, stats, TProgram::Limits));
      // A formula's message names the formula, the colour formula as well.
      if (FuzzCheck::IsMessageText(outcome.Text))
        FUZZ_REQUIRE(outcome.Formula.starts_with("x(r,s) = ") || outcome.Formula.starts_with("y(r,s) = ") ||
                     outcome.Formula.starts_with("z(r,s) = ") ||
                     (choices.Colour && outcome.Formula == std::string(ColourLabel) + " = " + *choices.Colour));
      // Sort meets its messages and refusals before it paints anything.
      if (!layers) FUZZ_REQUIRE(AllBackground(view.Image) && host.Repaints == 0);
    }
    if (layers) FUZZ_REQUIRE(stats.Repaints == stats.Slabs);
    return;
  }

  FUZZ_REQUIRE(stats.Completed);
  FUZZ_REQUIRE(duration == stats.Seconds && duration >= 0.0);
  FUZZ_REQUIRE(readOut == FormatMilliseconds(duration));
  if (layers) {
    FUZZ_REQUIRE(stats.Repaints == stats.Slabs);
    FUZZ_REQUIRE(stats.Walks == stats.Slabs + 1);
    if (stats.Slabs == 0) FUZZ_REQUIRE(AllBackground(view.Image));
  } else {
    const long long cells = stats.GridPoints;
    FUZZ_REQUIRE(cells >= 1 && cells <= CellCapacity);
    FUZZ_REQUIRE(stats.CellsPainted == cells);
    FUZZ_REQUIRE(stats.Repaints == (cells - 1) / 100 + 1);
    const TCellStore& store = program.Renderer.CellStore();
    for (long long i = 1; i < cells; ++i) FUZZ_REQUIRE(store.Keys[i - 1] <= store.Keys[i]);
  }
}

// Depth paints the cells Sort stores, projected as Sort projects them, so
// it ends as Sort ended on the same input: with the same message, or a
// fault (perhaps at another cell, so of another kind), or completed with
// every cell painted; and it touches neither painter's time.
void RunDepthAndCheck(TProgram& program, const TRunOutcome& sort, bool sortCutShort, const TChoices& choices) {
  const TRunParameters& parameters = program.Renderer.RunParameters();
  TFuzzHost& host = program.Host;
  const double timeLayer = parameters.TimeLayer;
  const double timeSort = parameters.TimeSort;
  const std::string layerTime = host.LayerTime;
  const std::string sortTime = host.SortTime;
  host.Repaints = 0;
  program.CutShort = false;
  try {
    program.Outcome =
        program.Renderer.Run(PanelRequest(program.Texts, TRunMethod::Depth, choices.Colour, choices.Light)).Outcome;
  } catch (const TStopRun&) {
    program.CutShort = true;
  }
  FUZZ_REQUIRE(parameters.TimeLayer == timeLayer && parameters.TimeSort == timeSort);
  FUZZ_REQUIRE(host.LayerTime == layerTime && host.SortTime == sortTime);
  const TRunOutcome& depth = program.Outcome;
  if (sortCutShort) {
    FUZZ_REQUIRE(program.CutShort || depth.Kind == TOutcomeKind::Fault);
    return;
  }
  FUZZ_REQUIRE(!program.CutShort);
  FUZZ_REQUIRE(depth.Kind == sort.Kind);
  if (depth.Kind == TOutcomeKind::Fault) {
    FUZZ_REQUIRE(FuzzCheck::IsFaultText(depth.Text));
    return;
  }
  FUZZ_REQUIRE(depth.Text == sort.Text && depth.Formula == sort.Formula);
  if (depth.Kind != TOutcomeKind::Completed) return;
  const TRunStats& stats = program.Renderer.LastRun();
  FUZZ_REQUIRE(stats.Completed && stats.CellsPainted == stats.GridPoints);
  FUZZ_REQUIRE(stats.Repaints == (stats.GridPoints - 1) / 100 + 1 && stats.Repaints == host.Repaints);
  FUZZ_REQUIRE(stats.PixelsWritten <= stats.PixelsTested);
  FUZZ_REQUIRE(OnlyRunColours(program.View.Image, choices));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One program's state per input, so that every input runs alike; the two
  // runs of an input share it, as two clicks in the program do.
  static TProgram* const Program = new TProgram(TEvaluation::OneThread);
  static TProgram* const Threaded = new TProgram(TEvaluation::TwoThreads);
  static TProgram* const Plain = new TProgram(TEvaluation::PointByPoint);
  static const TDraw3D Fresh = [] {
    TDraw3D view;
    view.SetImageSize(PictureSize, PictureSize);
    view.ClearImage(BackgroundColour);
    return view;
  }();
  TChoices choices;
  const TPanelTexts panel =
      PanelFromInput(std::string_view(reinterpret_cast<const char*>(data), size), choices);
  for (TProgram* program : {Program, Threaded, Plain}) {
    program->View = Fresh;
    program->Renderer.RunParameters() = TRunParameters{};
    static_cast<THeadlessHost&>(program->Host) = THeadlessHost{};
    program->Texts = panel;
  }

  TRunOutcome sort;
  bool sortCutShort = false;
  for (const bool layers : {choices.LayersFirst, !choices.LayersFirst}) {
    RunAndCheck(*Program, layers, choices);
    RunAndCheck(*Plain, layers, choices);
    RequireSameAsPlain(*Program, *Plain);
    RunAndCheck(*Threaded, layers, choices);
    RequireSameAsPlain(*Threaded, *Program);
    if (!layers) {
      sort = Program->Outcome;
      sortCutShort = Program->CutShort;
    }
  }

  // Depth, last: its picture and its end the same on every program.
  for (TProgram* program : {Program, Plain, Threaded}) RunDepthAndCheck(*program, sort, sortCutShort, choices);
  RequireSameAsPlain(*Program, *Plain);
  RequireSameAsPlain(*Threaded, *Program);

  const std::string ratioBefore = Program->Host.RatioText;
  Program->Renderer.Ratio();
  const TRunParameters& parameters = Program->Renderer.RunParameters();
  if (parameters.TimeSort > 0)
    FUZZ_REQUIRE(Program->Host.RatioText == FormatRatio(parameters.TimeLayer, parameters.TimeSort));
  else
    FUZZ_REQUIRE(Program->Host.RatioText == ratioBefore);
  return 0;
}
