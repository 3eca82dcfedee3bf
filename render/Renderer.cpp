#include "render/Renderer.h"

#include <cmath>

#include "base/CheckedArithmetic.h"
#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "expr/Compile.h"
#include "render/Cells.h"
#include "render/Walk.h"

namespace {

std::string Number(double value) { return FormatGeneral(value, 10); }

// A real division by a segment count, with the faults of an unmasked one.
double Step(double first, double last, std::int32_t segments) {
  const double range = CheckedResult(last - first);
  if (segments == 0) RaiseFault(range == 0 ? TFaultKind::InvalidOperation : TFaultKind::DivisionByZero);
  return CheckedResult(range / segments);
}

}  // namespace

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

std::string GridRefusal(double gridPoints) {
  return "The grid has about " + FormatGeneral(gridPoints, 3) +
         " points, more than a Layers run takes. Use fewer segments.";
}

std::string SlabBudgetRefusal(double slabs, long long gridPoints) {
  return "The Layers sweep would take " + FormatGeneral(slabs, 15) + " slabs over " +
         std::to_string(gridPoints) +
         " grid points, more than a run takes. Use fewer r segments or a shallower surface.";
}

std::string SweepRefusal(double step) {
  return "The Layers sweep would never end: its slab step 2 x (r2 - r1) / segments = " +
         Number(2 * step) + " does not move the depth on.";
}

bool TRenderer::Refuse(const std::string& message) {
  Host.ShowError(message);
  return false;
}

bool TRenderer::WalkCompleted(TWalkEnd end, TMessage message) {
  switch (end) {
  case TWalkEnd::Completed: return true;
  case TWalkEnd::Stopped: return Refuse(MessageText(message));
  case TWalkEnd::StalledInR: return Refuse(WalkRefusal('r', View.R1, View.R2, Parameters.SegmR));
  case TWalkEnd::StalledInS: return Refuse(WalkRefusal('s', View.S1, View.S2, Parameters.SegmS));
  }
  return Refuse(MessageText(message));
}

bool TRenderer::Compile(const std::string& formula, TPostfix& code) {
  const TMessage message = CompileExpression(formula, code);
  if (message == TMessage::None) return true;
  return Refuse(MessageText(message));
}

bool TRenderer::CheckWalk() {
  if (!WalkCanEnd(View.R1, View.DR, View.R2))
    return Refuse(WalkRefusal('r', View.R1, View.R2, Parameters.SegmR));
  if (!WalkCanEnd(View.S1, View.DS, View.S2))
    return Refuse(WalkRefusal('s', View.S1, View.S2, Parameters.SegmS));
  return true;
}

bool TRenderer::PrepareRun() {
  Stats = TRunStats{};
  ReadParameters(Host.ReadPanel(), View, Parameters);
  Stopwatch.Start();
  Host.ProcessMessages();
  Host.ShowView();
  View.ClearImage(BackgroundColour);
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetView(Parameters.Alfa, Parameters.Beta, View.Dist);
  View.DR = Step(View.R1, View.R2, Parameters.SegmR);
  View.DS = Step(View.S1, View.S2, Parameters.SegmS);
  // A formula behind a failing one is not compiled.
  return Compile(Parameters.RovX, Parameters.CodeX) && Compile(Parameters.RovY, Parameters.CodeY) &&
         Compile(Parameters.RovZ, Parameters.CodeZ) && CheckWalk();
}

void TRenderer::Repaint() {
  ++Stats.Repaints;
  Host.RepaintImage();
}

void TRenderer::Finish(double& duration, void (THost::*show)(const std::string&)) {
  duration = Stopwatch.Elapsed();
  Stats.Seconds = duration;
  Stats.Completed = true;
  (Host.*show)(FormatMilliseconds(duration));
}

void TRenderer::Ratio() {
  if (!(Parameters.TimeSort > 0)) return;
  Host.ShowRatio(FormatRatio(Parameters.TimeLayer, Parameters.TimeSort));
}
