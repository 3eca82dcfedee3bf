// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PointsAhead.h"

#include "expr/FormulaVariables.h"

TPointsAhead::TPointsAhead(const TWorkers& workers) : Workers(workers) { MakeRoom(); }

void TPointsAhead::MakeRoom() {
  const auto capacity = static_cast<std::size_t>(Workers.Grain().Points);
  ParameterR.resize(capacity);
  ParameterS.resize(capacity);
  Points.resize(capacity);
}

void TPointsAhead::Prepare(const TRunParameters& parameters) {
  if (Capacity() != Workers.Grain().Points) MakeRoom();
  Evaluator.emplace(parameters.CodeX, parameters.CodeY, parameters.CodeZ);
  Count = 0;
  Outcome = {};
}

TBlockOutcome TPointsAhead::EvaluatePart(int first, int count) {
  const auto at = static_cast<std::size_t>(first);
  // The letters other than r and s stand for 0, as at every grid point.
  return Evaluator->Evaluate(TFormulaVariables{}, ParameterR.data() + at, ParameterS.data() + at, count,
                             Points.data() + at);
}

void TPointsAhead::Evaluate() { Outcome = EvaluatePart(0, Count); }

TMessage TPointsAhead::Take(int i, TDraw3D& view, TPoint3D& point) const {
  const auto at = static_cast<std::size_t>(i);
  view.R = ParameterR[at];
  view.S = ParameterS[at];
  if (i < Outcome.Completed) {
    point = Points[at];
    return TMessage::None;
  }
  assert(i == Outcome.Completed && "a point was taken beyond the first failing one");
  TMessage message = TMessage::None;
  ReportLaneFailure(Outcome.Failure, message);
  return message;
}
