// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Facet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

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

[[gnu::always_inline]] inline void PaintInFull(TDraw3D& view, const TPoint3D (&corner)[4],
                                               const TPixelPoint (&pixel)[4], bool valid,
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

bool SameColour(TColour a, TColour b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

// The pixels of a box of up to three columns by three rows, one bit each,
// row by row from the box's top left pixel.
using TBoxPixels = std::uint16_t;
constexpr int BoxSide = 3;
constexpr TBoxPixels LeftColumn = 0b001'001'001;

TBoxPixels BoxPixel(TPixelPoint p, TPixelPoint origin) {
  return static_cast<TBoxPixels>(1U << ((p.y - origin.y) * BoxSide + (p.x - origin.x)));
}

// The raster line between two pixels of the box: its two ends and, where
// they are two pixels apart, the one between. That one lies half way along
// each coordinate that changes by two, and on the left end's row or column
// along one that changes by one, as the line's walk moves across only once
// its error is past an exact half.
[[gnu::always_inline]] inline TBoxPixels LinePixels(TPixelPoint p, TPixelPoint q, TPixelPoint origin) {
  if (q.x < p.x) std::swap(p, q);
  const std::int32_t dx = q.x - p.x;
  const std::int32_t dy = q.y - p.y;
  TBoxPixels pixels = BoxPixel(p, origin) | BoxPixel(q, origin);
  if (dx == 2 || dy == 2 || dy == -2) {
    const TPixelPoint between{dx == 1 ? p.x : (p.x + q.x) / 2, (dy == 1 || dy == -1) ? p.y : (p.y + q.y) / 2};
    pixels |= BoxPixel(between, origin);
  }
  return pixels;
}

// A triangle's fill from its outline: in each row the pixels between the
// outermost ones of the outline, which in three columns adds the middle one
// where both ends are outline.
TBoxPixels Filled(TBoxPixels outline) {
  return outline | static_cast<TBoxPixels>((outline & (outline >> 2) & LeftColumn) << 1);
}

// The cell painted into the box's own pixels, in the full painting's order.
struct TBoxPainting {
  TColour Colour[BoxSide * BoxSide];
  TBoxPixels Painted = 0;
  // A fill in the marker colour would be outline to the next fill's scan.
  bool MarkerFill = false;

  void Paint(TBoxPixels pixels, TColour colour) {
    Painted |= pixels;
    for (; pixels != 0; pixels &= static_cast<TBoxPixels>(pixels - 1))
      Colour[std::countr_zero(pixels)] = colour;
  }
};

void WriteBox(TImage& image, TPixelPoint origin, TBoxPixels pixels, const TColour* colour) {
  for (; pixels != 0; pixels &= static_cast<TBoxPixels>(pixels - 1)) {
    const int k = std::countr_zero(pixels);
    std::uint8_t* out =
        image.ScanLine(origin.y + k / BoxSide) + static_cast<std::ptrdiff_t>(origin.x + k % BoxSide) * 3;
    const TColour c = colour == nullptr ? EdgeColour : colour[k];
    out[0] = c.Blue;
    out[1] = c.Green;
    out[2] = c.Red;
  }
}

// A cell whose four pixels lie inside the image within three neighbouring
// columns and three neighbouring rows: its lines and triangle fills are
// then the few pixels above, as long as no pixel of the box already holds
// the marker colour (a fill's row scan would take it for outline), and no
// fill is in that colour. Where the last two edges cover the second fill,
// and the first two edges with the second fill cover the first (most cells
// of a pixel or two), the cell ends in the edge colour whichever way its
// halves face, and the facet test is not needed; otherwise the cell is
// painted into the box's pixels in the full painting's order. Taken only
// where the facet test could not have raised a fault, since the box's
// pixels reach the image only at the end.
bool PaintedInSmallBox(TDraw3D& view, const TPoint3D (&corner)[4], const TPixelPoint (&pixel)[4],
                       const TFacetColours& colours) {
  const std::int32_t xMin = std::min({pixel[0].x, pixel[1].x, pixel[2].x, pixel[3].x});
  const std::int32_t xMax = std::max({pixel[0].x, pixel[1].x, pixel[2].x, pixel[3].x});
  const std::int32_t yMin = std::min({pixel[0].y, pixel[1].y, pixel[2].y, pixel[3].y});
  const std::int32_t yMax = std::max({pixel[0].y, pixel[1].y, pixel[2].y, pixel[3].y});
  const bool inside = xMin >= 0 && yMin >= 0 && xMax < view.Image.Width() && yMax < view.Image.Height();
  if (!inside || xMax - xMin >= BoxSide || yMax - yMin >= BoxSide) return false;
  if (!FacetTestCannotFault(view, corner)) [[unlikely]]
    return false;
  for (std::int32_t y = yMin; y <= yMax; ++y)
    for (std::int32_t x = xMin; x <= xMax; ++x)
      if (IsMarker(view.Image, x, y)) [[unlikely]]
        return false;

  const TPixelPoint origin{xMin, yMin};
  // The cell's five lines, by the numbers of their corners either way round.
  TBoxPixels line[4][4] = {};
  for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}})
    line[a][b] = line[b][a] = LinePixels(pixel[a], pixel[b], origin);
  const TBoxPixels first = Filled(line[0][1] | line[1][2] | line[0][2]);
  const TBoxPixels second = Filled(line[2][3] | line[3][0] | line[0][2]);
  if ((second & ~(line[2][3] | line[3][0])) == 0 && (first & ~(line[0][1] | line[1][2] | second)) == 0) {
    WriteBox(view.Image, origin, first | second, nullptr);
    return true;
  }

  TBoxPainting box;
  PaintCellBy(
      view, corner, colours,
      [&](int a, int b, int c, TColour colour) {
        box.MarkerFill |= SameColour(colour, MarkerColour);
        box.Paint(Filled(line[a][b] | line[b][c] | line[a][c]), colour);
      },
      [&](int a, int b) { box.Paint(line[a][b], EdgeColour); });
  if (box.MarkerFill) [[unlikely]]
    return false;
  WriteBox(view.Image, origin, box.Painted, box.Colour);
  return true;
}

}  // namespace

void PaintCell(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
               TPoint3D corner3, TFacetColours colours) {
  const TPoint3D corner[4] = {corner0, corner1, corner2, corner3};
  TPixelPoint pixel[4];
  const bool valid = ProjectCorners(view, corner, pixel);
  if (valid & (view.Record == nullptr) && PaintedInSmallBox(view, corner, pixel, colours)) return;
  PaintInFull(view, corner, pixel, valid, colours);
}

void PaintCellInFull(TDraw3D& view, TPoint3D corner0, TPoint3D corner1, TPoint3D corner2,
                     TPoint3D corner3, TFacetColours colours) {
  const TPoint3D corner[4] = {corner0, corner1, corner2, corner3};
  TPixelPoint pixel[4];
  const bool valid = ProjectCorners(view, corner, pixel);
  PaintInFull(view, corner, pixel, valid, colours);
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
