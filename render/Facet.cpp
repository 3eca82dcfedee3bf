#include "render/Facet.h"

#include "expr/Evaluate.h"
#include "graphics/Vector.h"

TFormulaVariables FormulaVariables(const TDraw3D& view) {
  // The other letters of a formula always stand for 0.
  TFormulaVariables variables;
  variables.R = view.R;
  variables.S = view.S;
  return variables;
}

TMessage EvaluatePoint(const TDraw3D& view, const TRunParameters& parameters, TPoint3D& point) {
  const TFormulaVariables variables = FormulaVariables(view);
  TMessage message = TMessage::None;
  point.x = EvaluatePostfix(parameters.CodeX, variables, message);
  if (message != TMessage::None) return message;
  point.y = EvaluatePostfix(parameters.CodeY, variables, message);
  if (message != TMessage::None) return message;
  point.z = EvaluatePostfix(parameters.CodeZ, variables, message);
  return message;
}

void PaintCell(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
               TPoint3D corner3) {
  // Strictly positive: a triangle seen edge-on, or collapsed so that its
  // normal is too short to measure, counts as facing away.
  const TPoint3D normal1 = Cross(VecSub(corner1, corner2), VecSub(corner1, corner0));
  const bool front1 = CosAngle(VecSub(corner1, view.Eye), normal1) > 0;
  view.Triangle3D(corner0, corner1, corner2, front1 ? FrontColour : BackColour);
  view.Line3D(corner0, corner1, EdgeColour);
  view.Line3D(corner1, corner2, EdgeColour);

  // The second triangle is filled after the first one's edges, so its fill
  // may cover edge pixels where they touch its outline.
  const TPoint3D normal2 = Cross(VecSub(corner3, corner0), VecSub(corner3, corner2));
  const bool front2 = CosAngle(VecSub(corner3, view.Eye), normal2) > 0;
  view.Triangle3D(corner2, corner3, corner0, front2 ? FrontColour : BackColour);
  view.Line3D(corner2, corner3, EdgeColour);
  view.Line3D(corner3, corner0, EdgeColour);

  if (front1 != front2) view.Line3D(corner0, corner2, EdgeColour);
}
