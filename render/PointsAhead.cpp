// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PointsAhead.h"

#include <algorithm>

#include "expr/FormulaVariables.h"

TPointsAhead::TPointsAhead(const TWorkers& workers) : Workers(workers) {
  MakeRoom();
  Evaluators.reserve(static_cast<std::size_t>(workers.Count()));
}

void TPointsAhead::MakeRoom() {
  const auto parts = static_cast<std::size_t>(Workers.Count());
  PartCapacity = Workers.Grain().Points;
  ParameterR.resize(static_cast<std::size_t>(PartCapacity) * parts);
  ParameterS.resize(ParameterR.size());
  Points.resize(ParameterR.size());
  PartOutcomes.resize(parts);
}

void TPointsAhead::Prepare(const TRunParameters& parameters) {
  if (PartCapacity != Workers.Grain().Points) MakeRoom();
  Parameters = &parameters;
  Evaluators.clear();
  Evaluators.emplace_back(parameters.CodeX, parameters.CodeY, parameters.CodeZ);
  Count = 0;
  Outcome = {};
}

TBlockOutcome TPointsAhead::EvaluatePart(int part, int first, int count) {
  const auto at = static_cast<std::size_t>(first);
  // The letters other than r and s stand for 0, as at every grid point.
  return Evaluators[static_cast<std::size_t>(part)].Evaluate(
      TFormulaVariables{}, ParameterR.data() + at, ParameterS.data() + at, count, Points.data() + at);
}

void TPointsAhead::Evaluate() {
  const int parts = (Count + PartCapacity - 1) / PartCapacity;
  if (parts < 2) {
    Outcome = EvaluatePart(0, 0, Count);
    return;
  }
  while (static_cast<int>(Evaluators.size()) < parts)
    Evaluators.emplace_back(Parameters->CodeX, Parameters->CodeY, Parameters->CodeZ);
  const auto partSize = [this](int part) { return std::min(PartCapacity, Count - part * PartCapacity); };
  Workers.ForEach(parts, [&](int part) {
    PartOutcomes[static_cast<std::size_t>(part)] = EvaluatePart(part, part * PartCapacity, partSize(part));
  });
  // The first part that stopped short holds the first failing point of the
  // block; the parts after it were evaluated in vain and are never taken.
  Outcome = {Count, {}};
  for (int part = 0; part < parts; ++part) {
    const TBlockOutcome& outcome = PartOutcomes[static_cast<std::size_t>(part)];
    if (outcome.Completed < partSize(part)) {
      Outcome = {part * PartCapacity + outcome.Completed, outcome.Failure};
      return;
    }
  }
}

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
