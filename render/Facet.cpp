// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Facet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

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

// Each corner is projected once for the triangles and edges that meet
// there; `valid` turns false where a projection would fault.
bool ProjectCorners(const TDraw3D& view, const TPoint3D (&corner)[4], TPixelPoint (&pixel)[4]) {
  bool valid[4] = {false, false, false, false};
  for (int k = 0; k < 4; ++k) pixel[k] = view.FastPixel(corner[k], valid[k]);
  return valid[0] & valid[1] & valid[2] & valid[3];
}

void PaintInFull(TDraw3D& view, const TPoint3D (&corner)[4], const TPixelPoint (&pixel)[4], bool valid,
                 const TFacetColours& colours) {
  if (valid & (view.Record != nullptr)) [[unlikely]] {
    // The same pixels, and the record gets the positions they were rounded
    // from.
    const TScreenPoint exact[4] = {view.ScreenPosition(corner[0]), view.ScreenPosition(corner[1]),
                                   view.ScreenPosition(corner[2]), view.ScreenPosition(corner[3])};
    PaintCellBy(
        view, corner, colours,
        [&](int a, int b, int c, TColour colour) {
          view.FillTriangle(pixel[a], pixel[b], pixel[c], colour, exact[a], exact[b], exact[c]);
        },
        [&](int a, int b) { view.DrawLine(pixel[a], pixel[b], EdgeColour, exact[a], exact[b]); });
    return;
  }
  if (valid) [[likely]] {
    PaintCellBy(
        view, corner, colours,
        [&](int a, int b, int c, TColour colour) { view.FillTriangle(pixel[a], pixel[b], pixel[c], colour); },
        [&](int a, int b) { view.DrawLine(pixel[a], pixel[b], EdgeColour); });
    return;
  }
  // Where a projection would fault, every primitive goes its own checked
  // way, which raises that fault where the painting meets it.
  PaintCellBy(
      view, corner, colours,
      [&](int a, int b, int c, TColour colour) { view.Triangle3D(corner[a], corner[b], corner[c], colour); },
      [&](int a, int b) { view.Line3D(corner[a], corner[b], EdgeColour); });
}

// Below this magnitude in every coordinate of the corners and the eye, no
// step of the facet test leaves the double range: its differences stay
// below 2e75, the normals' components below 8e150, their squared lengths
// below 2e302 and its dot products below 5e226.
constexpr double FacetTestSafeCoordinate = 1e75;

bool FacetTestCannotFault(const TDraw3D& view, const TPoint3D (&corner)[4]) {
  // NaN fails the comparison too.
  const auto safe = [](TPoint3D p) {
    return (std::fabs(p.x) < FacetTestSafeCoordinate) & (std::fabs(p.y) < FacetTestSafeCoordinate) &
           (std::fabs(p.z) < FacetTestSafeCoordinate);
  };
  return safe(view.Eye) & safe(corner[0]) & safe(corner[1]) & safe(corner[2]) & safe(corner[3]);
}

bool IsMarker(const TImage& image, std::int32_t x, std::int32_t y) {
  const std::uint8_t* pixel = image.ScanLine(y) + static_cast<std::ptrdiff_t>(x) * 3;
  return pixel[0] == MarkerColour.Blue && pixel[1] == MarkerColour.Green && pixel[2] == MarkerColour.Red;
}

// A cell whose four pixels lie inside the image within two neighbouring
// columns and two neighbouring rows. Every line between two of them is just
// its two ends, and so is every triangle's outline, so a triangle's row scan
// fills its corners' pixels alone, unless a pixel of the box already holds
// the marker colour (then the scan takes it for outline). Each triangle's
// corners are then ends of edges drawn after it and before the other
// triangle, so the cell painted in full ends as its four corner pixels in
// the edge colour, whatever the facets' colours and whichever way its halves
// face. That is all the shortcut paints; it is taken only where the facet
// test, whose answer it does not need, could not have raised a fault.
bool PaintedAsCornerPixels(TDraw3D& view, const TPoint3D (&corner)[4], const TPixelPoint (&pixel)[4]) {
  const std::int32_t xMin = std::min({pixel[0].x, pixel[1].x, pixel[2].x, pixel[3].x});
  const std::int32_t xMax = std::max({pixel[0].x, pixel[1].x, pixel[2].x, pixel[3].x});
  const std::int32_t yMin = std::min({pixel[0].y, pixel[1].y, pixel[2].y, pixel[3].y});
  const std::int32_t yMax = std::max({pixel[0].y, pixel[1].y, pixel[2].y, pixel[3].y});
  const bool inside = xMin >= 0 && yMin >= 0 && xMax < view.Image.Width() && yMax < view.Image.Height();
  if (!inside || xMax - xMin > 1 || yMax - yMin > 1) return false;
  if (!FacetTestCannotFault(view, corner)) [[unlikely]]
    return false;
  for (std::int32_t y = yMin; y <= yMax; ++y)
    for (std::int32_t x = xMin; x <= xMax; ++x)
      if (IsMarker(view.Image, x, y)) [[unlikely]]
        return false;
  for (const TPixelPoint p : pixel) {
    std::uint8_t* out = view.Image.ScanLine(p.y) + static_cast<std::ptrdiff_t>(p.x) * 3;
    out[0] = EdgeColour.Blue;
    out[1] = EdgeColour.Green;
    out[2] = EdgeColour.Red;
  }
  return true;
}

}  // namespace

void PaintCell(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
               TPoint3D corner3, TFacetColours colours) {
  const TPoint3D corner[4] = {corner0, corner1, corner2, corner3};
  TPixelPoint pixel[4];
  const bool valid = ProjectCorners(view, corner, pixel);
  if (valid & (view.Record == nullptr) && PaintedAsCornerPixels(view, corner, pixel)) return;
  PaintInFull(view, corner, pixel, valid, colours);
}

void PaintCellInFull(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
                     TPoint3D corner3, TFacetColours colours) {
  const TPoint3D corner[4] = {corner0, corner1, corner2, corner3};
  TPixelPoint pixel[4];
  const bool valid = ProjectCorners(view, corner, pixel);
  PaintInFull(view, corner, pixel, valid, colours);
}
