// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PointsAhead.h"

TPointsAhead::TPointsAhead(const TWorkers& workers) : Workers(workers) { MakeRoom(); }

// All four arrays are sized alike, so every index below Capacity() is valid in each of them.
void TPointsAhead::MakeRoom() {
  const auto capacity = static_cast<std::size_t>(Workers.Grain().Points);
  ParameterR.resize(capacity);
  ParameterS.resize(capacity);
  Points.resize(capacity);
  Colours.resize(capacity);
}

void TPointsAhead::Prepare(const TRunParameters& parameters) {
  // The arrays are resized only when the grain has changed since they were made.
  if (Capacity() != Workers.Grain().Points) MakeRoom();
  Evaluator.emplace(parameters);
  // The count and the outcome are reset, so nothing from the previous run's block can be taken.
  Count = 0;
  Outcome = {};
}

TSurfaceOutcome TPointsAhead::EvaluatePart(int first, int count) {
  const auto at = static_cast<std::size_t>(first);
  return Evaluator->Evaluate(ParameterR.data() + at, ParameterS.data() + at, count, ColourEvery, Points.data() + at,
                             Colours.data() + at);
}

void TPointsAhead::Evaluate(int colourEvery) {
  ColourEvery = colourEvery;
  Outcome = EvaluatePart(0, Count);
}

TMessage TPointsAhead::Take(int i, TDraw3D& view, TPoint3D& point) const {
  const auto at = static_cast<std::size_t>(i);
  view.R = ParameterR[at];
  view.S = ParameterS[at];
  // The view's r and s move even at the failing point, so the view stands where the walk would.
  if (i < Outcome.Completed) {
    point = Points[at];
    return TMessage::None;
  }
  assert(i == Outcome.Completed && "a point was taken beyond the first failing one");
  return ReportedMessage(Outcome);
}
