// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/CheckedArithmetic.h"
#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "expr/Compile.h"
#include "expr/Evaluate.h"
#include "render/Cells.h"
#include "render/Colouring.h"
#include "render/Facet.h"
#include "render/LevelLines.h"
#include "render/Walk.h"

namespace {

std::string Number(double value) { return FormatGeneral(value, 10); }

// Thrown at a repaint when the host asks the run to stop; it unwinds the
// walk as a fault does, and the run ends with nothing more painted.
struct TRunStopped {};

// A real division by a segment count, with the faults of an unmasked one.
double Step(double first, double last, std::int32_t segments) {
  const double range = CheckedResult(last - first);
  if (segments == 0) RaiseFault(range == 0 ? TFaultKind::InvalidOperation : TFaultKind::DivisionByZero);
  return CheckedResult(range / segments);
}

// The steps of the grid: each range divided by its count of segments.
void SetGridSteps(TDraw3D& view, const TRunParameters& parameters) {
  view.DR = Step(view.R1, view.R2, parameters.SegmR);
  view.DS = Step(view.S1, view.S2, parameters.SegmS);
}

const char* LabelOf(TFieldText field) { return PanelField(field).Label; }

// The run's grid from the ranges and segment counts as read, divided as
// the run divides them but unchecked: the run has not started, and
// whatever the division meets is the run's to raise.
TGrid GridAhead(const TGrid& read, const TRunParameters& parameters) {
  return {read.R1, read.R2, (read.R2 - read.R1) / parameters.SegmR,
          read.S1, read.S2, (read.S2 - read.S1) / parameters.SegmS};
}

// About how many points the grid holds, with a value more each way, as
// the walk's own additions may take.
double PointsAhead(const TGrid& grid) {
  return (EstimateWalkValues(grid.R1, grid.DR, grid.R2) + 1) * (EstimateWalkValues(grid.S1, grid.DS, grid.S2) + 1);
}

// The cells a Sort run of the grid stores, counted by its fill's walk; none
// for a grid it refuses.
int CellsAhead(const TGrid& grid) {
  int cells = 0;
  double r = 0.0;
  double s = 0.0;
  const TWalkEnd end = WalkCells(grid, r, s, [&] { return ++cells <= CellCapacity; });
  return end == TWalkEnd::Completed ? cells : 0;
}

}  // namespace

void ReadRunGrid(const TPanelTexts& texts, TDraw3D& view, TRunParameters& parameters) {
  ReadParameters(texts, view, parameters);
  SetGridSteps(view, parameters);
}

std::string WalkRefusal(char parameter, double first, double last, int segments) {
  return std::string("The walk over ") + parameter + " from " + Number(first) + " to " +
         Number(last) + " in " + std::to_string(segments) +
         " segments would never end: its step does not carry " + parameter + " past " +
         Number(last) + ".";
}

std::string StoreRefusal() {
  return "The grid has more than " + std::to_string(CellCapacity) +
         " cells, the most the Sort method can store. Use fewer segments.";
}

std::string SceneStoreRefusal() {
  return "The grids of the surfaces have more than " + std::to_string(CellCapacity) +
         " cells together, the most the Sort method can store. Use fewer segments.";
}

std::string OfSurface(std::size_t surface, std::size_t surfaces, const std::string& message) {
  if (surfaces < 2) return message;
  return "Surface " + std::to_string(surface + 1) + ": " + message;
}

std::string GridRefusal(double gridPoints, const TSweepLimits& limits) {
  return "The grid has about " + FormatGeneral(gridPoints, 3) +
         " points, more than the " + FormatGeneral(limits.MaxVisits, 3) +
         " visits of grid points a Layers run may take. Use fewer segments.";
}

std::string SlabBudgetRefusal(double slabs, long long gridPoints, const TSweepLimits& limits) {
  return "The Layers sweep would take " + FormatGeneral(slabs, 15) + " slabs over " +
         std::to_string(gridPoints) + " grid points, about " +
         FormatGeneral(limits.SweepVisits(slabs, gridPoints), 3) + " visits of grid points, more than the " +
         FormatGeneral(limits.MaxVisits, 3) +
         " a run may take. Use fewer r segments or a shallower surface.";
}

std::string SweepRefusal(double step) {
  return "The Layers sweep would never end: its slab step 2 x (r2 - r1) / segments = " +
         Number(2 * step) + " does not move the depth on.";
}

std::string SurfaceCountRefusal(std::size_t surfaces) {
  if (surfaces == 0) return "The runs paint one surface or more; this scene has none.";
  return "A mesh is made of one surface; this scene has " + std::to_string(surfaces) + ".";
}

template <typename TMethod>
TRunOutcome TRenderer::RunMethod(TMethod method) {
  Outcome = {};
  try {
    const TRunOutcome failure = ReportFailures(Host, [&] { (this->*method)(); });
    return failure.Kind != TOutcomeKind::Completed ? failure : Outcome;
  } catch (const TRunStopped&) {
    return {TOutcomeKind::Stopped, "The run was stopped.", {}};
  }
}

bool TRenderer::TakeRequest(const TRunRequest& request, bool manySurfaces) {
  Stats = TRunStats{};
  Outcome = {};
  const std::size_t surfaces = request.Scene.Surfaces.size();
  if (surfaces == 0 || (surfaces > 1 && !manySurfaces)) return Refuse(SurfaceCountRefusal(surfaces));
  Request = request;
  SurfaceGrids.clear();
  MoreParameters.clear();
  Current = 0;
  WalkPrepared = 0;
  return true;
}

TRunParameters& TRenderer::SurfaceParameters(std::size_t surface) {
  return surface == 0 ? Parameters : MoreParameters[surface - 1];
}

const TRunParameters& TRenderer::SurfaceParameters(std::size_t surface) const {
  return surface == 0 ? Parameters : MoreParameters[surface - 1];
}

void TRenderer::SelectSurface(std::size_t surface) {
  Current = surface;
  SetGrid(View, SurfaceGrids[surface]);
}

void TRenderer::UseSurface(std::size_t surface) {
  SelectSurface(surface);
  if (WalkPrepared == surface) return;
  Walk->Prepare(SurfaceParameters(surface));
  WalkPrepared = surface;
}

TSceneColours TRenderer::SceneColours() const {
  std::vector<TSurfacePaint> paints;
  for (std::size_t i = 0; i < Request.Scene.Surfaces.size(); ++i)
    paints.push_back({Request.Scene.Surfaces[i].Facets, Request.Scene.Surfaces[i].Colour.has_value()});
  return TSceneColours(std::move(paints));
}

TRunResult TRenderer::Run(const TRunRequest& request) {
  if (!TakeRequest(request, true)) return {Outcome, Stats, &View.Image};
  switch (request.Method) {
  // The level lines go over the painted picture (the braces evaluate in
  // order, so the stats are taken after them).
  case TRunMethod::Layers: return {RunLevels(RunMethod(&TRenderer::Layers)), Stats, &View.Image};
  case TRunMethod::Sort: return {RunLevels(RunMethod(&TRenderer::Sort)), Stats, &View.Image};
  case TRunMethod::Depth: return {RunLevels(RunMethod(&TRenderer::Depth)), Stats, &View.Image};
  case TRunMethod::Lines: return {RunLines(), Stats, &View.Image};
  }
  return {Outcome, Stats, &View.Image};
}

bool TRenderer::Refuse(const std::string& message) {
  Outcome = {TOutcomeKind::Message, message, {}};
  Host.ShowError(message);
  return false;
}

bool TRenderer::RefuseFormula(TMessage message, const char* label, const std::string& formula) {
  const std::string text = MessageText(message);
  const bool several = Request.Scene.Surfaces.size() > 1;
  const std::string line =
      several ? "surface " + std::to_string(Current + 1) + ": " + FormulaLine(label, formula) : FormulaLine(label, formula);
  Outcome = {TOutcomeKind::Message, text, line};
  // The panel's formulas stand in their fields beside the error box; the
  // colour and the level formulas, and the formulas of a scene of several
  // surfaces, stand nowhere in sight, so the box names them.
  const std::string_view name(label);
  Host.ShowError(several || name == ColourLabel || name == LevelsLabel ? text + "\n" + line : text);
  return false;
}

bool TRenderer::WalkCompleted(TWalkEnd end, TMessage message) {
  return WalkCompleted(end, message, Walk->FailedFormula());
}

bool TRenderer::WalkCompleted(TWalkEnd end, TMessage message, TSurfaceFormula failed) {
  switch (end) {
  case TWalkEnd::Completed: return true;
  case TWalkEnd::Stopped: {
    const auto [label, formula] = FailingFormula(failed);
    return RefuseFormula(message, label, formula);
  }
  case TWalkEnd::StalledInR:
  case TWalkEnd::StalledInS: return RefuseStall(end == TWalkEnd::StalledInR ? 'r' : 's');
  }
  return Refuse(MessageText(message));
}

bool TRenderer::Compile(const std::string& formula, const char* label, TPostfix& code) {
  const TMessage message = CompileExpression(formula, code);
  if (message == TMessage::None) return true;
  return RefuseFormula(message, label, formula);
}

std::pair<const char*, std::string> TRenderer::FailingFormula(TSurfaceFormula formula) const {
  const TRunParameters& parameters = SurfaceParameters(Current);
  switch (formula) {
  case TSurfaceFormula::X: return {LabelOf(&TSurfaceTexts::RovX), parameters.RovX};
  case TSurfaceFormula::Y: return {LabelOf(&TSurfaceTexts::RovY), parameters.RovY};
  case TSurfaceFormula::Z: return {LabelOf(&TSurfaceTexts::RovZ), parameters.RovZ};
  case TSurfaceFormula::Colour: break;
  }
  return {ColourLabel, parameters.RovColour.value_or("")};
}

bool TRenderer::RefuseStall(char parameter) {
  const TRunParameters& parameters = SurfaceParameters(Current);
  const std::string refusal = parameter == 'r' ? WalkRefusal('r', View.R1, View.R2, parameters.SegmR)
                                               : WalkRefusal('s', View.S1, View.S2, parameters.SegmS);
  return Refuse(OfSurface(Current, Request.Scene.Surfaces.size(), refusal));
}

bool TRenderer::CheckWalk() {
  if (!WalkCanEnd(View.R1, View.DR, View.R2)) return RefuseStall('r');
  if (!WalkCanEnd(View.S1, View.DS, View.S2)) return RefuseStall('s');
  return true;
}

bool TRenderer::AdmitCells(long long limit, std::string (*refusal)(), long long& cells) {
  const TCellCount count = CountSortCells(View, limit - cells);
  if (count.End == TWalkEnd::StalledInR || count.End == TWalkEnd::StalledInS)
    return WalkCompleted(count.End, TMessage::None);
  if (count.Cells > limit - cells) return Refuse(refusal());
  cells += count.Cells;
  return true;
}

void TRenderer::ReadSurfaces(std::vector<TGrid>& grids) {
  const std::size_t count = Request.Scene.Surfaces.size();
  SurfaceGrids.resize(count);
  MoreParameters.resize(count - 1);
  grids.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TSceneSurface& surface = Request.Scene.Surfaces[i];
    TRunParameters& parameters = SurfaceParameters(i);
    parameters.RovColour = surface.Colour;
    parameters.VarT = Request.VarT;
    const auto readInto = [&](TDraw3D& view) {
      try {
        ReadParameters({Request.Scene.View, surface.Texts}, view, parameters);
      } catch (const TInputError& error) {
        if (count == 1) throw;
        throw TInputError(OfSurface(i, count, error.Field()), error.Text());
      }
      grids[i] = GridOf(view);
    };
    // The first surface is read where a run of one surface reads it; the
    // others into views of their own, which only their grids are taken of.
    if (i == 0) {
      readInto(View);
    } else {
      TDraw3D own;
      readInto(own);
    }
  }
}

bool TRenderer::CompileSurface() {
  TRunParameters& parameters = SurfaceParameters(Current);
  // A formula behind a failing one is not compiled.
  const bool compiled = Compile(parameters.RovX, LabelOf(&TSurfaceTexts::RovX), parameters.CodeX) &&
                        Compile(parameters.RovY, LabelOf(&TSurfaceTexts::RovY), parameters.CodeY) &&
                        Compile(parameters.RovZ, LabelOf(&TSurfaceTexts::RovZ), parameters.CodeZ) &&
                        (!parameters.RovColour || Compile(*parameters.RovColour, ColourLabel, parameters.CodeColour));
  return compiled && CheckWalk();
}

bool TRenderer::PrepareRun(TRunKind kind) {
  Stats = TRunStats{};
  View.Light = Request.Light;
  std::vector<TGrid> read;
  ReadSurfaces(read);
  // What the run would otherwise pay within its timed span for no part of
  // its method: starting the pool, and the cell store's pages, supplied by
  // the kernel one fault at a time at their first touch.
  double points = 0.0;
  long long cells = 0;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const TGrid grid = GridAhead(read[i], SurfaceParameters(i));
    points += PointsAhead(grid);
    if (kind == TRunKind::Sort) cells += CellsAhead(grid);
  }
  if (kind != TRunKind::Mesh) Workers.PrepareFor(points);
  if (kind == TRunKind::Sort)
    PrepareCellStore(CellMemory.Store(), cells <= CellCapacity ? static_cast<int>(cells) : 0,
                     SceneColours().Colouring().On());
  Stopwatch.Start();
  Host.ProcessMessages();
  Host.ShowView();
  View.ClearImage(BackgroundColour);
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetView(Parameters.Alfa, Parameters.Beta, View.Dist);
  for (std::size_t i = 0; i < read.size(); ++i) {
    Current = i;
    SetGrid(View, read[i]);
    SetGridSteps(View, SurfaceParameters(i));
    SurfaceGrids[i] = GridOf(View);
    if (!CompileSurface()) return false;
  }
  SelectSurface(0);
  WalkPrepared = SurfaceGrids.size();
  return true;
}

void TRenderer::Repaint() {
  ++Stats.Repaints;
  Host.RepaintImage();
  Host.ShowProgress(Progress());
  if (Host.StopRequested()) throw TRunStopped{};
}

double TRenderer::Progress() const {
  // Layers has swept its slabs, each SweepStep deep, from the far end of
  // the depth range; Sort has painted its cells, one per grid point it
  // stored.
  double fraction = 0.0;
  if (Stats.Slabs > 0 && Stats.DepthMax > Stats.DepthMin)
    fraction = static_cast<double>(Stats.Slabs) * SweepStep / (Stats.DepthMax - Stats.DepthMin);
  else if (Stats.Slabs == 0 && Stats.GridPoints > 0)
    fraction = static_cast<double>(Stats.CellsPainted) / static_cast<double>(Stats.GridPoints);
  return std::clamp(fraction, 0.0, 1.0);
}

void TRenderer::Finish(double& duration, void (THost::*show)(const std::string&)) {
  duration = Stopwatch.Elapsed();
  Stats.Seconds = duration;
  Stats.Completed = true;
  (Host.*show)(FormatMilliseconds(duration));
}

TRunOutcome TRenderer::Ratio() {
  return ReportFailures(Host, [this] {
    if (!(Parameters.TimeSort > 0)) return;
    Host.ShowRatio(FormatRatio(Parameters.TimeLayer, Parameters.TimeSort));
  });
}
