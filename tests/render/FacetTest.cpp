// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/FloatingPointFault.h"
#include "expr/Compile.h"
#include "graphics/PictureSize.h"
#include "graphics/Projection.h"
#include "render/Facet.h"

namespace {

bool SameColour(const std::uint8_t* pixel, TColour colour) {
  return pixel[0] == colour.Blue && pixel[1] == colour.Green && pixel[2] == colour.Red;
}

// The default view of the panel: angles 30 and 25, distance 15, the eye
// above the plane z = 0.
class TPaintCell : public ::testing::Test {
protected:
  TPaintCell() {
    View.SetImageSize(PictureSize, PictureSize);
    View.ClearImage(BackgroundColour);
    View.SetWindow(-7, 7, -6.5, 7.5);
    View.SetView(30, 25, 15);
  }

  TPixelPoint Pixel(TPoint3D point) const {
    double u = 0;
    double v = 0;
    View.PlaneCoords(View.CentralProject(point), u, v);
    return {View.ScreenX(u), View.ScreenY(v)};
  }

  bool PixelIs(TPixelPoint p, TColour colour) const {
    return SameColour(View.Image.ScanLine(p.y) + 3 * p.x, colour);
  }

  // The pixels of the straight line between the images of two points.
  std::vector<TPixelPoint> LinePixels(TPoint3D a, TPoint3D b) const {
    TDraw3D scratch;
    scratch.SetImageSize(PictureSize, PictureSize);
    scratch.DrawLine(Pixel(a), Pixel(b), EdgeColour);
    std::vector<TPixelPoint> pixels;
    for (int y = 0; y < PictureSize; ++y)
      for (int x = 0; x < PictureSize; ++x)
        if (SameColour(scratch.Image.ScanLine(y) + 3 * x, EdgeColour)) pixels.push_back({x, y});
    return pixels;
  }

  TPixelPoint Centroid(TPoint3D a, TPoint3D b, TPoint3D c) const {
    return Pixel({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3});
  }

  TDraw3D View;
};

TEST_F(TPaintCell, AFlatCellFacingTheEyeIsOneFrontQuadrilateralWithoutDiagonal) {
  const TPoint3D c0{0, 0, 0}, c1{3, 0, 0}, c2{3, 3, 0}, c3{0, 3, 0};
  PaintCell(View, c0, c1, c2, c3);
  EXPECT_TRUE(PixelIs(Centroid(c0, c1, c2), FrontColour));
  EXPECT_TRUE(PixelIs(Centroid(c2, c3, c0), FrontColour));
  for (const TPoint3D corner : {c0, c1, c2, c3}) EXPECT_TRUE(PixelIs(Pixel(corner), EdgeColour));
  const std::vector<TPixelPoint> diagonal = LinePixels(c0, c2);
  ASSERT_GT(diagonal.size(), 10u);
  for (std::size_t i = 1; i + 1 < diagonal.size(); ++i)
    EXPECT_TRUE(PixelIs(diagonal[i], FrontColour)) << diagonal[i].x << "," << diagonal[i].y;
}

TEST_F(TPaintCell, TheSameCellWalkedTheOtherWayFacesAway) {
  const TPoint3D c0{0, 0, 0}, c1{0, 3, 0}, c2{3, 3, 0}, c3{3, 0, 0};
  PaintCell(View, c0, c1, c2, c3);
  EXPECT_TRUE(PixelIs(Centroid(c0, c1, c2), BackColour));
  EXPECT_TRUE(PixelIs(Centroid(c2, c3, c0), BackColour));
}

TEST_F(TPaintCell, AFoldedCellShowsBothColoursAndTheDiagonalDrawnLast) {
  // The second half is folded over the diagonal, so it faces down.
  const TPoint3D c0{0, 0, 0}, c1{3, 0, 0}, c2{3, 3, 0}, c3{1, -1, 0};
  PaintCell(View, c0, c1, c2, c3);
  EXPECT_TRUE(PixelIs(Centroid(c2, c3, c0), BackColour));
  const TPoint3D outsideFold{2.8, 0.5, 0};  // in the first half only
  EXPECT_TRUE(PixelIs(Pixel(outsideFold), FrontColour));
  for (const TPixelPoint p : LinePixels(c0, c2)) EXPECT_TRUE(PixelIs(p, EdgeColour)) << p.x << "," << p.y;
}

TEST_F(TPaintCell, ACollapsedHalfTakesTheBackColourAndBringsTheDiagonal) {
  // Corner1 on Corner0: the first triangle has no area and no normal, so it
  // counts as facing away while the second half faces the eye.
  const TPoint3D c0{0, 0, 0}, c1{0, 0, 0}, c2{3, 3, 0}, c3{0, 3, 0};
  PaintCell(View, c0, c1, c2, c3);
  EXPECT_TRUE(PixelIs(Centroid(c2, c3, c0), FrontColour));
  for (const TPixelPoint p : LinePixels(c0, c2)) EXPECT_TRUE(PixelIs(p, EdgeColour)) << p.x << "," << p.y;
}

using TCellCorners = std::array<TPoint3D, 4>;

// Cells of every kind the facet rule tells apart, and a few hundred at
// random, to be painted one over another in the order of the list.
std::vector<TCellCorners> CellsOfEveryKind() {
  std::vector<TCellCorners> cells = {
      {{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}}},    // facing the eye
      {{{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}}},    // facing away
      {{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {1, -1, 0}}},   // folded
      {{{0, 0, 0}, {0, 0, 0}, {3, 3, 0}, {0, 3, 0}}},    // half collapsed
      {{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},    // a point
      {{{-2, 0, 1}, {2, 1, 0}, {0, 2, 2}, {-1, 1, 3}}},  // askew
  };
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-6, 6);
  for (int i = 0; i < 300; ++i) {
    TCellCorners cell;
    for (TPoint3D& corner : cell) corner = {coordinate(random), coordinate(random), coordinate(random)};
    cells.push_back(cell);
  }
  return cells;
}

// Paints the cells until a fault ends the painting; returns its text.
template <typename TPaint>
std::string PaintAll(const std::vector<TCellCorners>& cells, TPaint&& paint) {
  try {
    for (const TCellCorners& cell : cells) paint(cell);
  } catch (const TFloatingPointFault& fault) {
    return fault.what();
  }
  return "";
}

// A cell that ends the painting with a fault, and one after it that must
// not be painted.
struct TFaultingCell {
  const char* Name;
  TCellCorners Corners;
};

TEST_F(TPaintCell, APreparedCellPaintsThePixelsOfThePlainOne) {
  const TPoint3D eye = View.Eye;
  // Just off the plane through the eye: its image lies far beyond any
  // 32-bit pixel.
  const TPoint3D n = View.Normal;
  const TPoint3D nearlyBeside{eye.x - n.y + 1e-9 * n.x, eye.y + n.x + 1e-9 * n.y, eye.z + 1e-9 * n.z};
  const TFaultingCell endings[] = {
      {"none", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}},
      {"a normal beyond the range", {{{0, 0, 0}, {1e300, 0, 0}, {1e300, 1e300, 0}, {0, 1, 0}}}},
      {"a pixel beyond 32 bits", {{{0, 0, 0}, {1, 0, 0}, nearlyBeside, {0, 1, 0}}}},
      {"a corner on the plane through the eye", {{eye, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}},
  };
  const TFacetColours colours{{200, 10, 20}, {30, 40, 250}};
  for (const TFaultingCell& ending : endings)
    for (const bool light : {false, true}) {
      SCOPED_TRACE(std::string(ending.Name) + (light ? ", lit" : ", flat"));
      std::vector<TCellCorners> cells = CellsOfEveryKind();
      cells.push_back(ending.Corners);
      cells.push_back({{{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}}});
      View.Light = light;
      View.ClearImage(BackgroundColour);
      const std::string plainFault = PaintAll(cells, [&](const TCellCorners& c) {
        PaintCell(View, c[0], c[1], c[2], c[3], colours);
      });
      const TImage plain = View.Image;
      View.ClearImage(BackgroundColour);
      int ready = 0;
      const std::string preparedFault = PaintAll(cells, [&](const TCellCorners& c) {
        const TPreparedCell prepared = PrepareCell(View, c[0], c[1], c[2], c[3], colours);
        if (prepared.Ready) {
          ++ready;
          PaintPreparedCell(View, prepared);
        } else {
          PaintCell(View, c[0], c[1], c[2], c[3], colours);
        }
      });
      EXPECT_EQ(preparedFault, plainFault);
      EXPECT_EQ(plainFault.empty(), std::string(ending.Name) == "none") << plainFault;
      EXPECT_GE(ready, 300);
      for (int y = 0; y < PictureSize; ++y)
        ASSERT_EQ(std::memcmp(View.Image.ScanLine(y), plain.ScanLine(y), 3 * PictureSize), 0) << "row " << y;
    }
}

TEST(EvaluatePoint, GivesXYZOrTheFirstMessage) {
  TDraw3D view;
  TRunParameters parameters;
  ASSERT_EQ(CompileExpression("r", parameters.CodeX), TMessage::None);
  ASSERT_EQ(CompileExpression("s", parameters.CodeY), TMessage::None);
  ASSERT_EQ(CompileExpression("r*s", parameters.CodeZ), TMessage::None);
  view.R = 2;
  view.S = 3;
  TPoint3D point;
  ASSERT_EQ(EvaluatePoint(view, parameters, point), TMessage::None);
  EXPECT_EQ(point.x, 2.0);
  EXPECT_EQ(point.y, 3.0);
  EXPECT_EQ(point.z, 6.0);

  ASSERT_EQ(CompileExpression("ln(r-2)", parameters.CodeY), TMessage::None);
  ASSERT_EQ(CompileExpression("1/(r-2)", parameters.CodeZ), TMessage::None);
  EXPECT_EQ(EvaluatePoint(view, parameters, point), TMessage::BadLogArgument);
}

}  // namespace
