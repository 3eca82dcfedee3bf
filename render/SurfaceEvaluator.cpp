// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SurfaceEvaluator.h"

#include <cassert>


TSurfaceEvaluator::TSurfaceEvaluator(const TRunParameters& parameters)
    : EvaluatorX(parameters.CodeX),
      EvaluatorY(parameters.CodeY),
      EvaluatorZ(parameters.CodeZ),
      X(),
      Y(),
      Z(),
      ColourR(),
      ColourS(),
      Colours() {
  Variables.VarT = parameters.VarT;
  if (parameters.RovColour) EvaluatorColour.emplace(parameters.CodeColour);
}

TSurfaceOutcome TSurfaceEvaluator::Evaluate(const double* r, const double* s, int count, int colourEvery,
                                            TPoint3D* points, double* colours) {
  if (!EvaluatorColour) colourEvery = 0;
  // A block of whole colour strides, so that every block's first point takes
  // a colour as the whole's does.
  const int blockLanes = colourEvery > 1 ? Lanes - Lanes % colourEvery : Lanes;
  for (int first = 0; first < count; first += blockLanes) {
    const int lanes = count - first < blockLanes ? count - first : blockLanes;
    const TSurfaceOutcome block = EvaluateBlock(r + first, s + first, lanes, colourEvery);
    for (int i = 0; i < block.Completed; ++i) {
      points[first + i] = {X[i], Y[i], Z[i]};
    }
    if (colourEvery > 0)
      for (int i = 0, j = 0; i < block.Completed; i += colourEvery, ++j) colours[first + i] = Colours[j];
    if (block.Completed < lanes) return {first + block.Completed, block.Formula, block.Failure};
  }
  return {count, {}, {}};
}

TSurfaceOutcome TSurfaceEvaluator::EvaluateBlock(const double* r, const double* s, int lanes,
                                                 int colourEvery) {
  // A failure of y at the point where x fails, or after it, comes too late
  // to count, so y runs only on the points x completed, z only on those y
  // completed and the colour formula only on those z completed; the last
  // failure found is then the first in point order.
  const TBlockOutcome x = EvaluatorX.Evaluate(Variables, r, s, lanes, X);
  const TBlockOutcome y = EvaluatorY.Evaluate(Variables, r, s, x.Completed, Y);
  const TBlockOutcome z = EvaluatorZ.Evaluate(Variables, r, s, y.Completed, Z);
  if (colourEvery > 0) {
    const double* colourR = r;
    const double* colourS = s;
    int colourLanes = z.Completed;
    if (colourEvery > 1) {
      colourLanes = 0;
      for (int i = 0; i < z.Completed; i += colourEvery, ++colourLanes) {
        ColourR[colourLanes] = r[i];
        ColourS[colourLanes] = s[i];
      }
      colourR = ColourR;
      colourS = ColourS;
    }
    const TBlockOutcome colour = EvaluatorColour->Evaluate(Variables, colourR, colourS, colourLanes, Colours);
    if (colour.Completed < colourLanes)
      return {colour.Completed * colourEvery, TSurfaceFormula::Colour, colour.Failure};
  }
  if (z.Completed < y.Completed) return {z.Completed, TSurfaceFormula::Z, z.Failure};
  if (y.Completed < x.Completed) return {y.Completed, TSurfaceFormula::Y, y.Failure};
  return {x.Completed, TSurfaceFormula::X, x.Failure};
}

TSurfaceOutcome TSurfaceEvaluator::EvaluateColour(double r, double s, double& colour) {
  assert(EvaluatorColour && "a colour is asked of a surface with a colour formula");
  const TBlockOutcome outcome = EvaluatorColour->Evaluate(Variables, &r, &s, 1, &colour);
  return {outcome.Completed, TSurfaceFormula::Colour, outcome.Failure};
}

TMessage ReportedMessage(const TSurfaceOutcome& outcome) {
  TMessage message = TMessage::None;
  ReportLaneFailure(outcome.Failure, message);
  return message;
}
