// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "graphics/Draw3D.h"
#include "graphics/Projection.h"
#include "graphics/PictureSize.h"
#include "graphics/Vector.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

// The control panel's defaults: the view every run starts from.
class TDefaultViewTest : public testing::Test {
protected:
  // The window numbers depend on the image size: KX = 500 / (7 − (−7)) ≈ 35.714, QX = 35.714 × 7 =
  // 250 and QY = 35.714 × 7.5 ≈ 267.857. The expected values below hold only with this order and
  // these numbers.
  void SetUp() override {
    View.SetImageSize(PictureSize, PictureSize);
    View.ClearImage(BackgroundColour);
    View.SetWindow(-7, 7, -6.5, 7.5);
    View.SetView(30, 25, 15);
  }

  // This is the checked path from a point to its pixel: central projection, then plane
  // coordinates, then rounding to column and row. FastPixel is measured against it.
  TPixelPoint PixelOf(TPoint3D p) const {
    double u = 0.0;
    double v = 0.0;
    View.PlaneCoords(View.CentralProject(p), u, v);
    return {View.ScreenX(u), View.ScreenY(v)};
  }

  TDraw3D View;
};

TEST_F(TDefaultViewTest, SetWindowMapsTheWorldWindowOntoTheImage) {
  // KX and KY are both 500 pixels over a window 14 units wide or high.
  EXPECT_NEAR(View.KX, 35.71429, 0.5e-5);
  EXPECT_NEAR(View.KY, 35.71429, 0.5e-5);
  EXPECT_NEAR(View.QX, 250, 1e-12);
  EXPECT_NEAR(View.QY, 267.85714, 0.5e-5);
}

TEST_F(TDefaultViewTest, PointsLandOnTheirPixels) {
  struct TCase {
    TPoint3D Point;
    TPixelPoint Pixel;
  };
  // The origin maps to u = v = 0, which gives column QX = 250 and row round(267.857) = 268.
  const TCase cases[] = {
      {{0, 0, 0}, {250, 268}},
      {{0, 0, 2}, {250, 199}},
      {{4, 0, 0}, {160, 334}},
      {{0, 6, 0}, {477, 323}},
      // Behind the eye: t = -1 carries it through the eye onto the origin.
      {{2 * 11.773283081, 2 * 6.797308402, 2 * 6.339273879}, {250, 268}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.Point.x << ", " << c.Point.y << ", " << c.Point.z
                                    << ")");
    // A pixel that lands off by one on either axis fails here, so these numbers pin down the
    // default view's projection and rounding.
    const TPixelPoint pixel = PixelOf(c.Point);
    EXPECT_EQ(pixel.x, c.Pixel.x);
    EXPECT_EQ(pixel.y, c.Pixel.y);
  }
}

// The line from the eye to twice the eye meets the picture plane through the origin at the origin
// itself, on the far side of the eye.
TEST_F(TDefaultViewTest, ThePointTwiceTheEyeProjectsOntoTheOrigin) {
  const TPoint3D image = View.CentralProject({2 * View.Eye.x, 2 * View.Eye.y, 2 * View.Eye.z});
  EXPECT_NEAR(image.x, 0, 1e-12);
  EXPECT_NEAR(image.y, 0, 1e-12);
  EXPECT_NEAR(image.z, 0, 1e-12);
}

TEST_F(TDefaultViewTest, APointOfThePicturePlaneIsItsOwnImage) {
  for (const TPoint3D direction : {TPoint3D{1, 2, 3}, TPoint3D{-4, 0.5, 0}, TPoint3D{0, 0, 1}}) {
    // The cross product with Normal is perpendicular to it, so p lies in the plane through the
    // origin with that normal, and projecting it must change nothing.
    const TPoint3D p = Cross(View.Normal, direction);
    const TPoint3D image = View.CentralProject(p);
    EXPECT_NEAR(image.x, p.x, 1e-12);
    EXPECT_NEAR(image.y, p.y, 1e-12);
    EXPECT_NEAR(image.z, p.z, 1e-12);
  }
}

TEST_F(TDefaultViewTest, Line3DDrawsThePixelLineBetweenTheProjectedEnds) {
  View.Line3D({0, 0, 0}, {0, 0, 2}, EdgeColour);
  TPixelSet expected;
  // Column 250 from row 199 to row 268 is the pixel line between the projected ends (0, 0, 0) and
  // (0, 0, 2), as found in PointsLandOnTheirPixels.
  for (std::int32_t y = 199; y <= 268; ++y) expected[{250, y}] = EdgeColour;
  EXPECT_EQ(ChangedPixels(View.Image, BackgroundColour), expected);
}

// Each segment is drawn both ways on a fresh clear. The first result must be non-empty, so that an
// empty drawing both ways cannot pass.
TEST_F(TDefaultViewTest, Line3DColoursTheSamePixelsInEitherDirection) {
  const TPoint3D ends[][2] = {
      {{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {0, 6, 0}}, {{-3, 2, 1}, {2.5, -1, -2}}, {{1, 1, 1}, {0, 6, 0}}};
  for (const auto& [a, b] : ends) {
    SCOPED_TRACE(testing::Message() << "(" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x
                                    << ", " << b.y << ", " << b.z << ")");
    View.ClearImage(BackgroundColour);
    View.Line3D(a, b, EdgeColour);
    const TPixelSet forward = ChangedPixels(View.Image, BackgroundColour);
    View.ClearImage(BackgroundColour);
    View.Line3D(b, a, EdgeColour);
    EXPECT_FALSE(forward.empty());
    EXPECT_EQ(ChangedPixels(View.Image, BackgroundColour), forward);
  }
}

TEST_F(TDefaultViewTest, Triangle3DFillsTheTriangleOfTheProjectedCorners) {
  View.Triangle3D({4, 0, 0}, {0, 0, 0}, {0, 6, 0}, FrontColour);
  TDraw3D flat;
  flat.SetImageSize(500, 500);
  flat.ClearImage(BackgroundColour);
  // These 2D corners are the pixels found above for (4, 0, 0), (0, 0, 0) and (0, 6, 0). Triangle3D
  // must equal the plain fill of them.
  flat.FillTriangle({160, 334}, {250, 268}, {477, 323}, FrontColour);
  EXPECT_EQ(ChangedPixels(View.Image, BackgroundColour), ChangedPixels(flat.Image, BackgroundColour));
}

// A 500-unit window on 500 pixels gives KX = KY = 1, QX = 0 and QY = 500, so column = round(u) and
// row = round(500 − v).
class TUnitWindowTest : public testing::Test {
protected:
  void SetUp() override {
    View.SetImageSize(500, 500);
    View.SetWindow(0, 500, 0, 500);
  }

  TDraw3D View;
};

TEST_F(TUnitWindowTest, ScreenCoordinatesRoundHalvesToEven) {
  struct TCase {
    double Value;
    std::int32_t Column;
    std::int32_t Row;
  };
  // Ties go to the even integer. 2.5 gives column 2 and row round(497.5) = 498; 3.5 gives 4 and
  // round(496.5) = 496; −0.5 gives 0 and round(500.5) = 500.
  const TCase cases[] = {
      {2.5, 2, 498},  {3.5, 4, 496},   {-0.5, 0, 500}, {1.5, 2, 498},
      {0.5, 0, 500},  {-1.5, -2, 502}, {2.49, 2, 498}, {2.51, 3, 497},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(View.ScreenX(c.Value), c.Column);
    EXPECT_EQ(View.ScreenY(c.Value), c.Row);
  }
}

TEST_F(TUnitWindowTest, PixelValuesOutsideThe32BitRangeAreInvalid) {
  constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  // Both ends of the int32 range are still valid pixels.
  EXPECT_EQ(View.ScreenX(2147483647.0), 2147483647);
  EXPECT_EQ(View.ScreenX(-2147483648.0), -2147483647 - 1);
  EXPECT_EQ(View.ScreenY(500.0 - 2147483647.0), 2147483647);
  // 2147483647.5 rounds to the even 2147483648, one past the range, so it faults like the larger
  // values, NaN and the infinities. ScreenY is fed 500 − value so that its row is round(value).
  for (const double value : {2147483647.5, -2147483649.0, 3e9, 1e300, Nan, Infinity, -Infinity}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(FaultText([&] { View.ScreenX(value); }), "Invalid floating point operation");
    EXPECT_EQ(FaultText([&] { View.ScreenY(500.0 - value); }), "Invalid floating point operation");
  }
}

// The fast way of a point to its pixel against the checked way: the same
// pixel wherever the checked way raises no fault, and `valid` false exactly
// where it raises one.
void ExpectFastPixelAsChecked(const TDraw3D& view, TPoint3D p) {
  // FaultText yields "no fault" when the call raised nothing, and the helper compares valid
  // against that.
  bool valid = false;
  const TPixelPoint fast = view.FastPixel(p, valid);
  TPixelPoint checked{};
  const std::string fault = FaultText([&] {
    double u = 0.0;
    double v = 0.0;
    view.PlaneCoords(view.CentralProject(p), u, v);
    checked = {view.ScreenX(u), view.ScreenY(v)};
  });
  const auto point = [&] { return testing::Message() << "at (" << p.x << ", " << p.y << ", " << p.z << ")"; };
  ASSERT_EQ(valid, fault == "no fault") << point() << ": " << fault;
  // When both ways agree that the point has no pixel, the fast pixel's coordinates are left
  // unchecked.
  if (!valid) return;
  ASSERT_EQ(fast.x, checked.x) << point();
  ASSERT_EQ(fast.y, checked.y) << point();
}

// A view that carries every point of the plane z = 0 onto itself and its
// (x, y) onto column x and row 500 - y exactly, so that points can be put
// on the boundary between two pixels, where the rounding decides.
TEST_F(TUnitWindowTest, FastPixelAgreesWithTheCheckedWayOnPixelBoundaries) {
  // With the eye at height 15 over the plane z = 0 and this normal and Proj, a point with z = 0 is
  // its own image, so its column is round(x) and its row is round(500 − y).
  View.Eye = {0, 0, 15};
  View.Normal = {0, 0, 1};
  View.Proj[0][0] = 1;
  View.Proj[1][1] = 1;
  for (int column = -4; column <= 8; ++column) {
    for (int row = -4; row <= 8; ++row) {
      // An x of column + 0.5 and a y of row + 0.5 put both axes on an exact half. The second call
      // keeps the row on an integer.
      ExpectFastPixelAsChecked(View, {column + 0.5, row + 0.5, 0.0});
      ExpectFastPixelAsChecked(View, {column + 0.5, static_cast<double>(row), 0.0});
    }
  }
  // The ends of the 32-bit range, where halves turn a pixel invalid or not.
  for (const double edge : {2147483646.5, 2147483647.0, 2147483647.5, 2147483648.0, -2147483648.5, -2147483649.0,
                            -2147483649.5, 4294967296.0, -4294967296.0, 1e300}) {
    // Each edge value is tried on the column axis and again through the row, where 500 − edge
    // turns back into the same value.
    ExpectFastPixelAsChecked(View, {edge, 0.0, 0.0});
    ExpectFastPixelAsChecked(View, {0.0, 500.0 - edge, 0.0});
  }
}

TEST_F(TDefaultViewTest, FastPixelGivesTheCheckedPixelsOrTurnsInvalid) {
  // The fixed seed draws the same points on every run, so a failure can be repeated.
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  std::uniform_real_distribution<double> exponent(-5, 310);
  for (int i = 0; i < 100000; ++i) {
    ExpectFastPixelAsChecked(View, {coordinate(random), coordinate(random), coordinate(random)});
    // An ASSERT inside the helper only leaves the helper, so the loop stops here to avoid
    // thousands of repeated failures.
    if (HasFatalFailure()) return;
  }
  // Far points, out to the double range: pixels beyond 32 bits and
  // overflows on the way.
  for (int i = 0; i < 10000; ++i) {
    // Exponents above about 308 make the scale infinite in double, which feeds infinities and
    // overflows into both paths.
    const double scale = std::pow(10.0, exponent(random));
    ExpectFastPixelAsChecked(View, {scale * coordinate(random), scale * coordinate(random), coordinate(random)});
    if (HasFatalFailure()) return;
  }
  // The eye itself, and a point beside it on its plane parallel to the
  // picture, have no image.
  ExpectFastPixelAsChecked(View, View.Eye);
  // Cross(Normal, z) is perpendicular to Normal, so the eye plus it stays on the eye's plane
  // parallel to the picture, where no image exists.
  const TPoint3D side = Cross(View.Normal, {0, 0, 1});
  ExpectFastPixelAsChecked(View, {View.Eye.x + side.x, View.Eye.y + side.y, View.Eye.z + side.z});
}

TEST(SetWindow, AnEmptyOrTooNarrowWindowFaults) {
  struct TCase {
    double X1, X2, Y1, Y2;
    const char* Fault;
  };
  // A zero width or height divides by zero. A width of 1e-310 is subnormal, and 500 / 1e-310
  // overflows. A width of 2e308 is beyond the double range before any division.
  const TCase cases[] = {
      {1, 1, 0, 5, "Floating point division by zero"},
      {0, 5, -2, -2, "Floating point division by zero"},
      {0, 1e-310, 0, 5, "Floating point overflow"},
      {-1e308, 1e308, 0, 5, "Floating point overflow"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X1 << " " << c.X2 << " " << c.Y1 << " " << c.Y2);
    TDraw3D view;
    view.SetImageSize(PictureSize, PictureSize);
    EXPECT_EQ(FaultText([&] { view.SetWindow(c.X1, c.X2, c.Y1, c.Y2); }), c.Fault);
  }
}

// Eye and Normal are set by hand here so that the denominator is exactly
// what each fault needs.
TEST(CentralProject, FaultsWhereThePointHasNoImage) {
  struct TCase {
    const char* Name;
    TPoint3D Eye;
    TPoint3D Normal;
    TPoint3D Point;
    const char* Fault;
  };
  // Each case sets up a different failure. A point level with the eye gives a zero denominator. An
  // eye and point both in the plane give 0/0, which is invalid. The last case sits 1e-10 below the
  // eye's level, so its tiny denominator carries x = 1e300 past the double range.
  const TCase cases[] = {
      {"on the eye's parallel plane", {0, 0, 15}, {0, 0, 1}, {3, 4, 15}, "Floating point division by zero"},
      {"eye in the picture plane, point too", {0, 0, 0}, {0, 0, 1}, {1, 2, 0}, "Invalid floating point operation"},
      {"t beyond the double range", {0, 0, 1e10}, {1e-300, 0, 1}, {1, 0, 1e10}, "Floating point overflow"},
      {"image beyond the double range", {0, 0, 1}, {0, 0, 1}, {1e300, 0, 1 - 1e-10}, "Floating point overflow"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDraw3D view;
    view.Eye = c.Eye;
    view.Normal = c.Normal;
    EXPECT_EQ(FaultText([&] { view.CentralProject(c.Point); }), c.Fault);
  }
}

// SetView with distance 0 leaves projection undefined, and even the origin raises the
// invalid-operation fault.
TEST(CentralProject, AZeroDistanceLeavesThePictureUndefined) {
  TDraw3D view;
  view.SetView(30, 25, 0);
  EXPECT_EQ(FaultText([&] { view.CentralProject({0, 0, 0}); }), "Invalid floating point operation");
}

}  // namespace
