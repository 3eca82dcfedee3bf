// SPDX-License-Identifier: GPL-3.0-or-later
// A cell painted with its shortcut for cells of a few pixels against the
// same cell painted in full: the same bytes in the whole picture, whatever
// it held before, and the same fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/Projection.h"
#include "render/Facet.h"
#include "tests/FaultText.h"

namespace {

// A view straight down onto the plane z = 0, one unit a pixel: (x, y, 0)
// lands on column x and row Height - 1 - y, so that the cases can be
// written in pixels. Cells turning anticlockwise face the eye.
TDraw3D PixelView(std::int32_t width, std::int32_t height) {
  TDraw3D view;
  view.SetImageSize(width, height);
  view.ClearImage(BackgroundColour);
  view.Eye = {0, 0, 1000};
  view.Normal = {0, 0, 1};
  view.Proj[0][0] = 1;
  view.Proj[1][1] = 1;
  view.KX = 1;
  view.KY = 1;
  view.QY = height - 1;
  return view;
}

struct TCellPainting {
  std::vector<std::uint8_t> Bytes;
  std::string Fault;
};

using TPaint = void (*)(TDraw3D&, TPoint3D, TPoint3D, TPoint3D, TPoint3D, TFacetColours);

// Paints on a copy of the view, so that both ways start from the same
// picture.
TCellPainting Paint(TPaint paint, TDraw3D view, const TPoint3D (&corner)[4], TFacetColours colours) {
  TCellPainting painting;
  painting.Fault = FaultText([&] { paint(view, corner[0], corner[1], corner[2], corner[3], colours); });
  const std::size_t size = view.Image.BytesPerLine() * static_cast<std::size_t>(view.Image.Height());
  painting.Bytes.assign(view.Image.Bits(), view.Image.Bits() + size);
  return painting;
}

// Whether the four pixels lie inside the image within three neighbouring
// columns and three neighbouring rows, the cells the shortcut is for.
bool InSmallBox(const TDraw3D& view, const TPoint3D (&corner)[4]) {
  std::int32_t xMin = INT32_MAX, xMax = INT32_MIN, yMin = INT32_MAX, yMax = INT32_MIN;
  for (const TPoint3D& point : corner) {
    bool valid = false;
    const TPixelPoint pixel = view.FastPixel(point, valid);
    if (!valid) return false;
    xMin = std::min(xMin, pixel.x);
    xMax = std::max(xMax, pixel.x);
    yMin = std::min(yMin, pixel.y);
    yMax = std::max(yMax, pixel.y);
  }
  return xMin >= 0 && yMin >= 0 && xMax < view.Image.Width() && yMax < view.Image.Height() &&
         xMax - xMin <= 2 && yMax - yMin <= 2;
}

void SetPixel(TDraw3D& view, std::int32_t x, std::int32_t y, TColour colour) {
  std::uint8_t* pixel = view.Image.ScanLine(y) + 3 * x;
  pixel[0] = colour.Blue;
  pixel[1] = colour.Green;
  pixel[2] = colour.Red;
}

// Corners in pixels; rows count from the bottom of the 40 x 30 picture.
struct TCellCase {
  const char* Name;
  TPoint3D Corner[4];
  bool InSmallBox;
  TFacetColours Colours = {};
  bool Light = false;
  // A pixel (x, y) already in the marker colour, if any.
  int MarkerAt[2] = {-1, -1};
};

constexpr TColour Pale{255, 255, 255};
// Far below the plane, where the facet test's products overflow though the
// pixels stay small: x and y scale by 1000 / (S + 1000).
constexpr double S = 1e160;
constexpr double Far = S / 1000;

const TCellCase Cases[] = {
    {"one pixel", {{10.2, 10.1, 0}, {10.3, 10.2, 0}, {10.1, 10.3, 0}, {9.9, 10.0, 0}}, true},
    {"one pixel, all corners on one point", {{10, 10, 0}, {10, 10, 0}, {10, 10, 0}, {10, 10, 0}}, true},
    {"facing the eye", {{10, 10, 0}, {11, 10, 0}, {11, 11, 0}, {10, 11, 0}}, true},
    {"facing away", {{10, 10, 0}, {10, 11, 0}, {11, 11, 0}, {11, 10, 0}}, true},
    {"folded over its diagonal", {{10, 10, 0}, {11, 10, 0}, {11, 11, 0}, {10.6, 10.2, 0}}, true},
    {"a collapsed half", {{10, 10, 0}, {10, 10, 0}, {11, 11, 0}, {10, 11, 0}}, true},
    {"a row of two", {{10, 10, 0}, {11, 10, 0}, {11, 10.2, 0}, {10, 10.2, 0}}, true},
    {"tilted out of the plane", {{10, 10, 0.4}, {11, 10, -0.3}, {11, 11, 0.2}, {10, 11, -0.5}}, true},
    {"lit", {{10, 10, 0.4}, {11, 10, -0.3}, {11, 11, 0.2}, {10, 11, -0.5}}, true, {}, true},
    {"three pixels, the marker colour on the fourth",
     {{10, 10, 0}, {11, 10, 0}, {11, 11, 0}, {11, 11, 0}}, true, {}, false, {10, 11}},
    {"the marker colour in front", {{10, 10, 0}, {11, 10, 0}, {11, 11, 0}, {10, 11, 0}}, true,
     {MarkerColour, BackColour}},
    {"white behind, lit", {{10, 10, 0}, {10, 11, 0}, {11, 11, 0}, {11, 10, 0}}, true, {FrontColour, Pale},
     true},
    {"a facet test that overflows",
     {{10 * Far, 10 * Far, -S}, {11 * Far, 10 * Far, -S}, {11 * Far, 11 * Far, -S}, {10 * Far, 11 * Far, -S}},
     true},
    {"three columns", {{10, 10, 0}, {12, 10, 0}, {12, 11, 0}, {10, 11, 0}}, true},
    {"a row of three", {{10, 10, 0}, {12, 10, 0}, {12, 10.3, 0}, {10, 10.3, 0}}, true},
    {"three by three, its middle filled", {{10, 10, 0}, {12, 10, 0}, {12, 12, 0}, {10, 12, 0}}, true},
    {"three by three facing away, lit", {{10, 10, 0.3}, {10, 12, 0}, {12, 12, -0.2}, {12, 10, 0}}, true, {},
     true},
    {"three by three, folded", {{10, 10, 0}, {12, 10, 0}, {12, 12, 0}, {11.4, 10.6, 0}}, true},
    {"three by three in the marker colour", {{10, 10, 0}, {12, 10, 0}, {12, 12, 0}, {10, 12, 0}}, true,
     {MarkerColour, MarkerColour}},
    {"a triangle of three by three, the marker colour beside it",
     {{10, 10, 0}, {12, 10, 0}, {12, 12, 0}, {12, 12, 0}}, true, {}, false, {10, 11}},
    {"slanted edges", {{10, 10, 0}, {11, 10, 0}, {10, 12, 0}, {9, 11, 0}}, true},
    {"four columns", {{10, 10, 0}, {13, 10, 0}, {13, 11, 0}, {10, 11, 0}}, false},
    {"over the right edge", {{38, 10, 0}, {40, 10, 0}, {40, 11, 0}, {38, 11, 0}}, false},
    {"over the top edge", {{10, 27, 0}, {11, 27, 0}, {11, 29, 0}, {10, 29, 0}}, true},
    {"beyond the top edge", {{10, 29, 0}, {11, 29, 0}, {11, 30, 0}, {10, 30, 0}}, false},
    {"over the left and bottom edges", {{-0.4, 0.4, 0}, {0.6, 0.4, 0}, {0.6, -0.6, 0}, {-0.4, -0.6, 0}},
     false},
};

TEST(PaintCellShortcut, LeavesThePixelsAndFaultOfTheFullPainting) {
  for (const TCellCase& cell : Cases) {
    SCOPED_TRACE(cell.Name);
    TDraw3D view = PixelView(40, 30);
    view.Light = cell.Light;
    if (cell.MarkerAt[0] >= 0) SetPixel(view, cell.MarkerAt[0], 30 - 1 - cell.MarkerAt[1], MarkerColour);
    EXPECT_EQ(InSmallBox(view, cell.Corner), cell.InSmallBox);
    const TCellPainting full = Paint(PaintCellInFull, view, cell.Corner, cell.Colours);
    const TCellPainting fast = Paint(PaintCell, view, cell.Corner, cell.Colours);
    EXPECT_EQ(fast.Fault, full.Fault);
    EXPECT_TRUE(fast.Bytes == full.Bytes);
  }
}

TEST(PaintCellShortcut, OverflowingFacetTestStillFaults) {
  TDraw3D view = PixelView(40, 30);
  const TCellCase& cell = Cases[12];
  ASSERT_STREQ(cell.Name, "a facet test that overflows");
  EXPECT_EQ(Paint(PaintCell, view, cell.Corner, {}).Fault, "Floating point overflow");
}

// A picture of the run's colours, and of the marker colour where a case
// asks for it, which a triangle's row scan takes for outline.
void Scatter(TDraw3D& view, std::mt19937& random, bool withMarker) {
  const TColour colours[] = {BackgroundColour, FrontColour, BackColour, EdgeColour, MarkerColour};
  std::uniform_int_distribution<int> pick(0, withMarker ? 4 : 3);
  for (std::int32_t y = 0; y < view.Image.Height(); ++y)
    for (std::int32_t x = 0; x < view.Image.Width(); ++x) SetPixel(view, x, y, colours[pick(random)]);
}

TEST(PaintCellShortcut, AgreesWithTheFullPaintingOnRandomSmallCells) {
  std::mt19937 random(20261217);
  std::uniform_real_distribution<double> place(-2.0, 18.0);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> die(0, 9);
  const double spreads[] = {0.3, 0.7, 1.2, 2.5};
  int inSmallBox = 0;
  constexpr int Cells = 20000;
  for (int i = 0; i < Cells; ++i) {
    TDraw3D view = PixelView(16, 12);
    view.Light = die(random) < 3;
    Scatter(view, random, die(random) < 3);
    const double spread = spreads[i % 4];
    const TPoint3D centre{place(random), place(random) * 0.75, 0};
    TPoint3D corner[4];
    for (TPoint3D& point : corner)
      point = {centre.x + spread * unit(random), centre.y + spread * unit(random),
               die(random) < 5 ? 0 : unit(random)};
    TFacetColours colours;
    if (die(random) == 0) colours.Front = MarkerColour;
    if (die(random) == 0) colours.Back = Pale;
    inSmallBox += InSmallBox(view, corner) ? 1 : 0;
    const TCellPainting full = Paint(PaintCellInFull, view, corner, colours);
    const TCellPainting fast = Paint(PaintCell, view, corner, colours);
    ASSERT_EQ(fast.Fault, full.Fault) << "cell " << i;
    ASSERT_TRUE(fast.Bytes == full.Bytes) << "cell " << i;
  }
  // The sweep must reach the shortcut often, and the full way too.
  EXPECT_GT(inSmallBox, Cells / 4);
  EXPECT_LT(inSmallBox, Cells * 3 / 4);
}

TEST(PaintCellShortcut, RecordsEveryPrimitiveOfATinyCell) {
  const TCellCase& cell = Cases[4];
  ASSERT_STREQ(cell.Name, "folded over its diagonal");
  TDraw3D view = PixelView(40, 30);
  TPaintRecord full;
  TPaintRecord fast;
  view.Record = &full;
  PaintCellInFull(view, cell.Corner[0], cell.Corner[1], cell.Corner[2], cell.Corner[3]);
  view.Record = &fast;
  PaintCell(view, cell.Corner[0], cell.Corner[1], cell.Corner[2], cell.Corner[3]);
  // Two triangles, four edges and the diagonal of the fold.
  ASSERT_EQ(full.Primitives.size(), 7U);
  ASSERT_EQ(fast.Primitives.size(), full.Primitives.size());
  for (std::size_t i = 0; i < full.Primitives.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fast.Primitives[i].Kind, full.Primitives[i].Kind);
    EXPECT_EQ(std::memcmp(&fast.Primitives[i], &full.Primitives[i], sizeof(TPaintedPrimitive)), 0);
  }
}

}  // namespace
