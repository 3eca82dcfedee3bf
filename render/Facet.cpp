// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Facet.h"

#include "graphics/Projection.h"
#include "graphics/Vector.h"
#include "render/Light.h"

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

// The painting of a cell, in its order: `triangle(a, b, c, colour)` and
// `line(a, b)` take the numbers of corners. The orientation of the second
// triangle is found only after the first one is painted, as a fault there
// would leave the picture.
template <typename TTriangle, typename TLine>
void PaintCellBy(const TDraw3D& view, const TPoint3D (&corner)[4], const TFacetColours& colours,
                 TTriangle&& triangle, TLine&& line) {
  const TPoint3D lightDirection = view.Light ? LightDirection(view) : TPoint3D{};
  const TPoint3D* const light = view.Light ? &lightDirection : nullptr;
  // Strictly positive: a triangle seen edge-on, or collapsed so that its
  // normal is too short to measure, counts as facing away.
  const TPoint3D normal1 = Cross(VecSub(corner[1], corner[2]), VecSub(corner[1], corner[0]));
  const bool front1 = CosAngle(VecSub(corner[1], view.Eye), normal1) > 0;
  triangle(0, 1, 2, FacetColour(colours, light, front1, normal1));
  line(0, 1);
  line(1, 2);

  // The second triangle is filled after the first one's edges, so its fill
  // may cover edge pixels where they touch its outline.
  const TPoint3D normal2 = Cross(VecSub(corner[3], corner[0]), VecSub(corner[3], corner[2]));
  const bool front2 = CosAngle(VecSub(corner[3], view.Eye), normal2) > 0;
  triangle(2, 3, 0, FacetColour(colours, light, front2, normal2));
  line(2, 3);
  line(3, 0);

  if (front1 != front2) line(0, 2);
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
        view, corner, colours,
        [&](int a, int b, int c, TColour colour) {
          view.FillTriangle(pixel[a], pixel[b], pixel[c], colour, exact[a], exact[b], exact[c]);
        },
        [&](int a, int b) { view.DrawLine(pixel[a], pixel[b], EdgeColour, exact[a], exact[b]); });
    return;
  }
  if (valid[0] & valid[1] & valid[2] & valid[3]) [[likely]] {
    PaintCellBy(
        view, corner, colours,
        [&](int a, int b, int c, TColour colour) { view.FillTriangle(pixel[a], pixel[b], pixel[c], colour); },
        [&](int a, int b) { view.DrawLine(pixel[a], pixel[b], EdgeColour); });
    return;
  }
  PaintCellBy(
      view, corner, colours,
      [&](int a, int b, int c, TColour colour) { view.Triangle3D(corner[a], corner[b], corner[c], colour); },
      [&](int a, int b) { view.Line3D(corner[a], corner[b], EdgeColour); });
}

int CellPrimitives(const TDraw3D& view, const TPoint3D (&corner)[4], const TFacetColours& colours,
                   TDepthPrimitive (&primitives)[CellPrimitiveCount]) {
  int count = 0;
  PaintCellBy(
      view, corner, colours,
      [&](int a, int b, int c, TColour colour) { primitives[count++] = {true, a, b, c, colour}; },
      [&](int a, int b) { primitives[count++] = {false, a, b, 0, EdgeColour}; });
  return count;
}
