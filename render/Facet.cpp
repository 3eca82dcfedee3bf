// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Facet.h"

#include "base/FloatingPointFault.h"
#include "expr/Evaluate.h"
#include "graphics/Projection.h"
#include "graphics/Vector.h"
#include "render/Light.h"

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

namespace {

// A triangle's colour: the front colour where its normal's side faces the
// eye, the back colour otherwise, and under the light (a unit vector, or
// none) shaded by the side the eye sees.
TColour FacetColour(const TFacetColours& colours, const TPoint3D* light, bool front, TPoint3D normal) {
  const TColour base = front ? colours.Front : colours.Back;
  if (light == nullptr) [[likely]]
    return base;
  const TPoint3D visible = front ? normal : TPoint3D{-normal.x, -normal.y, -normal.z};
  return LitColour(base, visible, *light);
}

// The triangle whose corners next to `apex` are `next` and `previous`:
// (1; 2, 0) is the first triangle (0, 1, 2) and (3; 0, 2) the second
// (2, 3, 0). Strictly positive: a triangle seen edge-on, or collapsed so
// that its normal is too short to measure, counts as facing away.
TFacet FacetAt(const TDraw3D& view, const TPoint3D (&corner)[4], int apex, int next, int previous,
               const TFacetColours& colours, const TPoint3D* light) {
  const TPoint3D normal = Cross(VecSub(corner[apex], corner[next]), VecSub(corner[apex], corner[previous]));
  const bool front = CosAngle(VecSub(corner[apex], view.Eye), normal) > 0;
  return {FacetColour(colours, light, front, normal), front};
}

// The painting of a cell, in its order: `facet(k)` gives the k-th
// triangle's facet, `triangle(a, b, c, colour)` and `line(a, b)` take the
// numbers of corners. The second facet is asked for only after the first
// triangle is painted, as a fault there would leave the picture.
template <typename TFacetOf, typename TTriangle, typename TLine>
void PaintCellBy(TFacetOf&& facet, TTriangle&& triangle, TLine&& line) {
  const TFacet first = facet(0);
  triangle(0, 1, 2, first.Colour);
  line(0, 1);
  line(1, 2);

  // The second triangle is filled after the first one's edges, so its fill
  // may cover edge pixels where they touch its outline.
  const TFacet second = facet(1);
  triangle(2, 3, 0, second.Colour);
  line(2, 3);
  line(3, 0);

  if (first.Front != second.Front) line(0, 2);
}

// The facets of a cell, found one by one as they are asked for.
auto FacetsOf(const TDraw3D& view, const TPoint3D (&corner)[4], const TFacetColours& colours) {
  return [&view, &corner, &colours, lightDirection = view.Light ? LightDirection(view) : TPoint3D{}](int k) {
    const TPoint3D* const light = view.Light ? &lightDirection : nullptr;
    return k == 0 ? FacetAt(view, corner, 1, 2, 0, colours, light) : FacetAt(view, corner, 3, 0, 2, colours, light);
  };
}

}  // namespace

void PaintCell(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
               TPoint3D corner3, TFacetColours colours) {
  const TPoint3D corner[4] = {corner0, corner1, corner2, corner3};
  // Each corner is projected once for the triangles and edges that meet
  // there. Where a projection would fault, every primitive goes its own
  // checked way, which raises that fault where the painting meets it.
  bool valid[4] = {false, false, false, false};
  const TPixelPoint pixel[4] = {view.FastPixel(corner0, valid[0]), view.FastPixel(corner1, valid[1]),
                                view.FastPixel(corner2, valid[2]), view.FastPixel(corner3, valid[3])};
  if (valid[0] & valid[1] & valid[2] & valid[3] & (view.Record != nullptr)) [[unlikely]] {
    // The same pixels, and the record gets the positions they were rounded
    // from.
    const TScreenPoint exact[4] = {view.ScreenPosition(corner0), view.ScreenPosition(corner1),
                                   view.ScreenPosition(corner2), view.ScreenPosition(corner3)};
    PaintCellBy(
        FacetsOf(view, corner, colours),
        [&](int a, int b, int c, TColour colour) {
          view.FillTriangle(pixel[a], pixel[b], pixel[c], colour, exact[a], exact[b], exact[c]);
        },
        [&](int a, int b) { view.DrawLine(pixel[a], pixel[b], EdgeColour, exact[a], exact[b]); });
    return;
  }
  if (valid[0] & valid[1] & valid[2] & valid[3]) [[likely]] {
    PaintCellBy(
        FacetsOf(view, corner, colours),
        [&](int a, int b, int c, TColour colour) { view.FillTriangle(pixel[a], pixel[b], pixel[c], colour); },
        [&](int a, int b) { view.DrawLine(pixel[a], pixel[b], EdgeColour); });
    return;
  }
  PaintCellBy(
      FacetsOf(view, corner, colours),
      [&](int a, int b, int c, TColour colour) { view.Triangle3D(corner[a], corner[b], corner[c], colour); },
      [&](int a, int b) { view.Line3D(corner[a], corner[b], EdgeColour); });
}

TPreparedCell PrepareCell(const TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
                          TPoint3D corner3, TFacetColours colours) noexcept {
  TPreparedCell cell;
  // A recorded painting takes the exact positions as well; it is rare
  // enough to go the plain way.
  if (view.Record != nullptr) return cell;
  const TPoint3D corner[4] = {corner0, corner1, corner2, corner3};
  bool valid[4] = {false, false, false, false};
  for (int k = 0; k < 4; ++k) cell.Pixel[k] = view.FastPixel(corner[k], valid[k]);
  if (!(valid[0] & valid[1] & valid[2] & valid[3])) return cell;
  try {
    const auto facet = FacetsOf(view, corner, colours);
    cell.Facet[0] = facet(0);
    cell.Facet[1] = facet(1);
  } catch (const TFloatingPointFault&) {
    // Not lost: the plain painting of this cell raises the same fault,
    // after the pixels that come before it in the painting order.
    return cell;
  }
  cell.Ready = true;
  return cell;
}

void PaintPreparedCell(TDraw3D& view, const TPreparedCell& cell) {
  PaintCellBy([&cell](int k) { return cell.Facet[k]; },
              [&](int a, int b, int c, TColour colour) {
                view.FillTriangle(cell.Pixel[a], cell.Pixel[b], cell.Pixel[c], colour);
              },
              [&](int a, int b) { view.DrawLine(cell.Pixel[a], cell.Pixel[b], EdgeColour); });
}
