// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PointsAhead.h"

#include <algorithm>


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
  Colours.resize(ParameterR.size());
  PartOutcomes.resize(parts);
}

void TPointsAhead::Prepare(const TRunParameters& parameters) {
  if (PartCapacity != Workers.Grain().Points) MakeRoom();
  Parameters = &parameters;
  Evaluators.clear();
  Evaluators.emplace_back(parameters);
  Count = 0;
  Outcome = {};
}

TSurfaceOutcome TPointsAhead::EvaluatePart(int part, int first, int count) {
  const auto at = static_cast<std::size_t>(first);
  return Evaluators[static_cast<std::size_t>(part)].Evaluate(ParameterR.data() + at, ParameterS.data() + at, count,
                                                             ColourEvery, Points.data() + at, Colours.data() + at);
}

void TPointsAhead::Evaluate(int colourEvery) {
  // Parts start at multiples of the grain, which the colour strides divide.
  ColourEvery = colourEvery;
  const int parts = (Count + PartCapacity - 1) / PartCapacity;
  if (parts < 2) {
    Outcome = EvaluatePart(0, 0, Count);
    return;
  }
  while (static_cast<int>(Evaluators.size()) < parts)
    Evaluators.emplace_back(*Parameters);
  const auto partSize = [this](int part) { return std::min(PartCapacity, Count - part * PartCapacity); };
  Workers.ForEach(parts, [&](int part) {
    PartOutcomes[static_cast<std::size_t>(part)] = EvaluatePart(part, part * PartCapacity, partSize(part));
  });
  // The first part that stopped short holds the first failing point of the
  // block; the parts after it were evaluated in vain and are never taken.
  Outcome = {Count, {}, {}};
  for (int part = 0; part < parts; ++part) {
    const TSurfaceOutcome& outcome = PartOutcomes[static_cast<std::size_t>(part)];
    if (outcome.Completed < partSize(part)) {
      Outcome = outcome;
      Outcome.Completed += part * PartCapacity;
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
  return ReportedMessage(Outcome);
}
