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
TGrid GridAhead(const TDraw3D& view, const TRunParameters& parameters) {
  return {view.R1, view.R2, (view.R2 - view.R1) / parameters.SegmR,
          view.S1, view.S2, (view.S2 - view.S1) / parameters.SegmS};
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
  return "The runs paint one surface; this scene has " + std::to_string(surfaces) + ".";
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

bool TRenderer::TakeRequest(const TRunRequest& request) {
  Stats = TRunStats{};
  Outcome = {};
  if (request.Scene.Surfaces.size() != 1) return Refuse(SurfaceCountRefusal(request.Scene.Surfaces.size()));
  Request = request;
  return true;
}

TRunResult TRenderer::Run(const TRunRequest& request) {
  if (!TakeRequest(request)) return {Outcome, Stats, &View.Image};
  switch (request.Method) {
  // The level lines go over the painted picture (the braces evaluate in
  // order, so the stats are taken after them).
  case TRunMethod::Layers: return {RunLevels(RunMethod(&TRenderer::Layers)), Stats, &View.Image};
  case TRunMethod::Sort: return {RunLevels(RunMethod(&TRenderer::Sort)), Stats, &View.Image};
  case TRunMethod::Depth: return {RunLevels(RunMethod(&TRenderer::Depth)), Stats, &View.Image};
  case TRunMethod::Lines: return {RunLines(request), Stats, &View.Image};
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
  const std::string line = FormulaLine(label, formula);
  Outcome = {TOutcomeKind::Message, text, line};
  // The panel's formulas stand in their fields beside the error box; the
  // colour and the level formulas stand nowhere in sight, so the box names
  // them.
  const std::string_view name(label);
  Host.ShowError(name == ColourLabel || name == LevelsLabel ? text + "\n" + line : text);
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
  case TWalkEnd::StalledInR: return Refuse(WalkRefusal('r', View.R1, View.R2, Parameters.SegmR));
  case TWalkEnd::StalledInS: return Refuse(WalkRefusal('s', View.S1, View.S2, Parameters.SegmS));
  }
  return Refuse(MessageText(message));
}

bool TRenderer::Compile(const std::string& formula, const char* label, TPostfix& code) {
  const TMessage message = CompileExpression(formula, code);
  if (message == TMessage::None) return true;
  return RefuseFormula(message, label, formula);
}

std::pair<const char*, std::string> TRenderer::FailingFormula(TSurfaceFormula formula) const {
  switch (formula) {
  case TSurfaceFormula::X: return {LabelOf(&TSurfaceTexts::RovX), Parameters.RovX};
  case TSurfaceFormula::Y: return {LabelOf(&TSurfaceTexts::RovY), Parameters.RovY};
  case TSurfaceFormula::Z: return {LabelOf(&TSurfaceTexts::RovZ), Parameters.RovZ};
  case TSurfaceFormula::Colour: break;
  }
  return {ColourLabel, Parameters.RovColour.value_or("")};
}

bool TRenderer::CheckWalk() {
  if (!WalkCanEnd(View.R1, View.DR, View.R2))
    return Refuse(WalkRefusal('r', View.R1, View.R2, Parameters.SegmR));
  if (!WalkCanEnd(View.S1, View.DS, View.S2))
    return Refuse(WalkRefusal('s', View.S1, View.S2, Parameters.SegmS));
  return true;
}

bool TRenderer::AdmitCells(long long limit, std::string (*refusal)(), long long& cells) {
  const TCellCount count = CountSortCells(View, limit);
  if (count.End == TWalkEnd::StalledInR || count.End == TWalkEnd::StalledInS)
    return WalkCompleted(count.End, TMessage::None);
  if (count.Cells > limit) return Refuse(refusal());
  cells = count.Cells;
  return true;
}

bool TRenderer::PrepareRun(TRunKind kind) {
  Stats = TRunStats{};
  const TSceneSurface& surface = Request.Scene.Surfaces.front();
  View.Light = Request.Light;
  Parameters.RovColour = surface.Colour;
  Parameters.VarT = Request.VarT;
  ReadParameters({Request.Scene.View, surface.Texts}, View, Parameters);
  // What the run would otherwise pay within its timed span for no part of
  // its method: starting the pool, and the cell store's pages, supplied by
  // the kernel one fault at a time at their first touch.
  const TGrid grid = GridAhead(View, Parameters);
  if (kind != TRunKind::Mesh) Workers.PrepareFor(PointsAhead(grid));
  if (kind == TRunKind::Sort) PrepareCellStore(CellMemory.Store(), CellsAhead(grid), Parameters.RovColour.has_value());
  Stopwatch.Start();
  Host.ProcessMessages();
  Host.ShowView();
  View.ClearImage(BackgroundColour);
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetView(Parameters.Alfa, Parameters.Beta, View.Dist);
  SetGridSteps(View, Parameters);
  // A formula behind a failing one is not compiled.
  return Compile(Parameters.RovX, LabelOf(&TSurfaceTexts::RovX), Parameters.CodeX) &&
         Compile(Parameters.RovY, LabelOf(&TSurfaceTexts::RovY), Parameters.CodeY) &&
         Compile(Parameters.RovZ, LabelOf(&TSurfaceTexts::RovZ), Parameters.CodeZ) &&
         (!Parameters.RovColour || Compile(*Parameters.RovColour, ColourLabel, Parameters.CodeColour)) &&
         CheckWalk();
}

void TRenderer::Repaint() {
  ++Stats.Repaints;
  Host.RepaintImage();
  Host.ShowProgress(Progress());
  if (Host.StopRequested()) throw TRunStopped{};
}

double TRenderer::Progress() const {
  // Layers has swept its slabs, each 2 DR deep, from the far end of the
  // depth range; Sort has painted its cells, one per grid point it stored.
  double fraction = 0.0;
  if (Stats.Slabs > 0 && Stats.DepthMax > Stats.DepthMin)
    fraction = static_cast<double>(Stats.Slabs) * 2 * View.DR / (Stats.DepthMax - Stats.DepthMin);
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
