#include "render/PointsAhead.h"

#include "expr/FormulaVariables.h"

TPointsAhead::TPointsAhead(const TRunParameters& parameters)
    : Evaluator(parameters.CodeX, parameters.CodeY, parameters.CodeZ), ParameterR(), ParameterS(),
      Points() {}

void TPointsAhead::Evaluate() {
  // The letters other than r and s stand for 0, as at every grid point.
  Outcome = Evaluator.Evaluate(TFormulaVariables{}, ParameterR.data(), ParameterS.data(), Count,
                               Points.data());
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
