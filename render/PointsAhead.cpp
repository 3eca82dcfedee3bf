#include "render/PointsAhead.h"

#include <algorithm>

#include "expr/FormulaVariables.h"

TPointsAhead::TPointsAhead(const TRunParameters& parameters, const TWorkers& workers)
    : Workers(workers), PartCapacity(workers.Grain().Points), PartOutcomes(static_cast<std::size_t>(workers.Count())),
      ParameterR(static_cast<std::size_t>(PartCapacity * workers.Count())),
      ParameterS(ParameterR.size()), Points(ParameterR.size()) {
  Evaluators.reserve(static_cast<std::size_t>(workers.Count()));
  for (int i = 0; i < workers.Count(); ++i)
    Evaluators.emplace_back(parameters.CodeX, parameters.CodeY, parameters.CodeZ);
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
