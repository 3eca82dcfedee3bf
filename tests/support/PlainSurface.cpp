// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PlainSurface.h"

#include "expr/Evaluate.h"
#include "render/Walk.h"

// Only R, S and VarT are set here; every other letter keeps the TFormulaVariables default.
TFormulaVariables FormulaVariables(const TDraw3D& view, const TRunParameters& parameters) {
  TFormulaVariables variables;
  variables.R = view.R;
  variables.S = view.S;
  variables.VarT = parameters.VarT;
  return variables;
}

TMessage EvaluatePoint(const TDraw3D& view, const TRunParameters& parameters, TPoint3D& point,
                       TSurfaceFormula& failed) {
  const TFormulaVariables variables = FormulaVariables(view, parameters);
  TMessage message = TMessage::None;
  // failed is set before each formula, so a returned message, or a fault thrown from inside
  // EvaluatePostfix, is left naming the formula that gave it; on success it ends at Z.
  failed = TSurfaceFormula::X;
  point.x = EvaluatePostfix(parameters.CodeX, variables, message);
  if (message != TMessage::None) return message;
  failed = TSurfaceFormula::Y;
  point.y = EvaluatePostfix(parameters.CodeY, variables, message);
  if (message != TMessage::None) return message;
  failed = TSurfaceFormula::Z;
  point.z = EvaluatePostfix(parameters.CodeZ, variables, message);
  return message;
}

// For callers that need no record of which formula failed.
TMessage EvaluatePoint(const TDraw3D& view, const TRunParameters& parameters, TPoint3D& point) {
  TSurfaceFormula failed = TSurfaceFormula::X;
  return EvaluatePoint(view, parameters, point, failed);
}

TMessage EvaluateColour(const TDraw3D& view, const TRunParameters& parameters, double& colour) {
  TMessage message = TMessage::None;
  colour = EvaluatePostfix(parameters.CodeColour, FormulaVariables(view, parameters), message);
  return message;
}

TMessage GoAroundEvaluating(TDraw3D& view, const TRunParameters& parameters, TPoint3D* const (&corners)[3],
                            TSurfaceFormula& failed) {
  TMessage message = TMessage::None;
  // The corner numbers reaching the lambda index corners[corner - 1], so they are taken to run
  // from 1 to 3; the lambda returns false once a corner gives a message, and message keeps that
  // corner's result.
  GoAroundCell(view.R, view.S, view.DR, view.DS, [&](int corner) {
    message = EvaluatePoint(view, parameters, *corners[corner - 1], failed);
    return message == TMessage::None;
  });
  return message;
}
