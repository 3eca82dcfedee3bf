// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "expr/Compile.h"
#include "graphics/PictureSize.h"
#include "graphics/Projection.h"
#include "render/Facet.h"

namespace {

// Compares the three bytes of a pixel in blue, green, red order, the order SetPixel-style writes
// use in these images.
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

  // Takes a point through the view's own central projection, plane coordinates and screen mapping,
  // so the tests look where the renderer draws.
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
    // Draws the line alone on a separate image so that only its pixels come out in the edge
    // colour, leaving the painted View untouched.
    TDraw3D scratch;
    scratch.SetImageSize(PictureSize, PictureSize);
    scratch.DrawLine(Pixel(a), Pixel(b), EdgeColour);
    std::vector<TPixelPoint> pixels;
    for (int y = 0; y < PictureSize; ++y)
      for (int x = 0; x < PictureSize; ++x)
        if (SameColour(scratch.Image.ScanLine(y) + 3 * x, EdgeColour)) pixels.push_back({x, y});
    return pixels;
  }

  // Projects the mean of three corners, a point inside the triangle that lies away from its edges.
  TPixelPoint Centroid(TPoint3D a, TPoint3D b, TPoint3D c) const {
    return Pixel({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3});
  }

  TDraw3D View;
};

TEST_F(TPaintCell, AFlatCellFacingTheEyeIsOneFrontQuadrilateralWithoutDiagonal) {
  // Anticlockwise seen from the eye above z = 0, so both halves face the eye.
  const TPoint3D c0{0, 0, 0}, c1{3, 0, 0}, c2{3, 3, 0}, c3{0, 3, 0};
  PaintCell(View, c0, c1, c2, c3);
  EXPECT_TRUE(PixelIs(Centroid(c0, c1, c2), FrontColour));
  EXPECT_TRUE(PixelIs(Centroid(c2, c3, c0), FrontColour));
  for (const TPoint3D corner : {c0, c1, c2, c3}) EXPECT_TRUE(PixelIs(Pixel(corner), EdgeColour));
  const std::vector<TPixelPoint> diagonal = LinePixels(c0, c2);
  // A 3 x 3 cell in the default window gives more than ten diagonal pixels, enough for the
  // interior check below to mean something.
  ASSERT_GT(diagonal.size(), 10u);
  // The first and last pixels are skipped because the corners carry the edge colour.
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
  // The second half's centroid must be back-coloured, and the loop at the end checks every
  // diagonal pixel, ends included, for the edge colour.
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
  // Only the front half's centroid is checked, since the collapsed half covers no pixels of its
  // own.
  PaintCell(View, c0, c1, c2, c3);
  EXPECT_TRUE(PixelIs(Centroid(c2, c3, c0), FrontColour));
  for (const TPixelPoint p : LinePixels(c0, c2)) EXPECT_TRUE(PixelIs(p, EdgeColour)) << p.x << "," << p.y;
}

TEST(EvaluatePoint, GivesXYZOrTheFirstMessage) {
  TDraw3D view;
  TRunParameters parameters;
  // x = r, y = s and z = r*s; with r = 2 and s = 3 the point is (2, 3, 6).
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

  // At r = 2 the y formula takes ln 0 and the z formula divides by zero; the y message is the one
  // expected, so y is evaluated first.
  ASSERT_EQ(CompileExpression("ln(r-2)", parameters.CodeY), TMessage::None);
  ASSERT_EQ(CompileExpression("1/(r-2)", parameters.CodeZ), TMessage::None);
  EXPECT_EQ(EvaluatePoint(view, parameters, point), TMessage::BadLogArgument);
}

}  // namespace
