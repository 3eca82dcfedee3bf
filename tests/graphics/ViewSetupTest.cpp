// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "graphics/Draw3D.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

constexpr double FiveDecimals = 0.5e-5;

struct TViewCase {
  double Alfa;
  double Beta;
  TPoint3D Eye;
  TPoint3D Normal;
  double Proj[3][2];
};

// Dist 15 throughout. The projection rows for 120, 180, 200 and 300 degrees,
// Beta -30 and Alfa -30 are those the folding and quarter-turns give; for the
// last two they differ from the closed form. The quarter angles 90, 270 and
// 360 sit on the borders between folding, turning and mirroring, and there the
// closed form must still come out.
const TViewCase ViewCases[] = {
    {90, 25, {0, 13.59462, 6.33927}, {0, 0.90631, 0.42262},
     {{-1, 0}, {0, -0.42262}, {0, 0.90631}}},
    {270, 25, {0, -13.59462, 6.33927}, {0, -0.90631, 0.42262},
     {{1, 0}, {0, 0.42262}, {0, 0.90631}}},
    {360, 25, {13.59462, 0, 6.33927}, {0.90631, 0, 0.42262},
     {{0, -0.42262}, {1, 0}, {0, 0.90631}}},
    {30, 25, {11.77328, 6.79731, 6.33927}, {0.78489, 0.45315, 0.42262},
     {{-0.5, -0.36600}, {0.86603, -0.21131}, {0, 0.90631}}},
    {120, 25, {-6.79731, 11.77328, 6.33927}, {-0.45315, 0.78489, 0.42262},
     {{-0.86603, 0.21131}, {-0.5, -0.36600}, {0, 0.90631}}},
    {180, 25, {-13.59462, 0, 6.33927}, {-0.90631, 0, 0.42262},
     {{0, 0.42262}, {-1, 0}, {0, 0.90631}}},
    {200, 25, {-12.77476, -4.64963, 6.33927}, {-0.85165, -0.30998, 0.42262},
     {{0.34202, 0.39713}, {-0.93969, 0.14454}, {0, 0.90631}}},
    {300, 25, {6.79731, -11.77328, 6.33927}, {0.45315, -0.78489, 0.42262},
     {{0.86603, -0.21131}, {0.5, 0.36600}, {0, 0.90631}}},
    {30, -30, {11.25, 6.49519, -7.5}, {0.75, 0.43301, -0.5},
     {{-0.5, -0.43301}, {0.86603, -0.25}, {0, 0.86603}}},
    {-30, 25, {11.77328, -6.79731, 6.33927}, {0.78489, -0.45315, 0.42262},
     {{-0.5, -0.36600}, {0.86603, -0.21131}, {0, 0.90631}}},
};

void ExpectNear(TPoint3D actual, TPoint3D expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SetView, GivesTheListedGeometryForEachAngleCase) {
  for (const TViewCase& c : ViewCases) {
    SCOPED_TRACE(testing::Message() << "Alfa " << c.Alfa << ", Beta " << c.Beta);
    TDraw3D view;
    view.SetView(c.Alfa, c.Beta, 15);
    ExpectNear(view.Eye, c.Eye, FiveDecimals);
    ExpectNear(view.Normal, c.Normal, FiveDecimals);
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE(testing::Message() << "axis " << "xyz"[axis]);
      EXPECT_NEAR(view.Proj[axis][0], c.Proj[axis][0], FiveDecimals);
      EXPECT_NEAR(view.Proj[axis][1], c.Proj[axis][1], FiveDecimals);
    }
  }
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// For ordinary angles the folding and turning must land on the plain frame:
// u horizontal to the viewer's right, v = Normal x u, z drawn upright.
TEST(SetView, AgreesWithTheClosedFormForOrdinaryAngles) {
  constexpr double Tolerance = 1e-12;
  for (int alfa = 1; alfa <= 360; alfa += 1) {
    if (alfa % 90 == 0) continue;
    for (int beta = 1; beta < 90; beta += 4) {
      SCOPED_TRACE(testing::Message() << "Alfa " << alfa << ", Beta " << beta);
      const double a = Radians(alfa);
      const double b = Radians(beta);
      TDraw3D view;
      view.SetView(alfa, beta, 15);
      const TPoint3D normal{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
      ExpectNear(view.Normal, normal, Tolerance);
      ExpectNear(view.Eye, {15 * normal.x, 15 * normal.y, 15 * normal.z}, 15 * Tolerance);
      EXPECT_NEAR(view.Proj[0][0], -std::sin(a), Tolerance);
      EXPECT_NEAR(view.Proj[0][1], -std::cos(a) * std::sin(b), Tolerance);
      EXPECT_NEAR(view.Proj[1][0], std::cos(a), Tolerance);
      EXPECT_NEAR(view.Proj[1][1], -std::sin(a) * std::sin(b), Tolerance);
      EXPECT_EQ(view.Proj[2][0], 0.0);
      EXPECT_NEAR(view.Proj[2][1], std::cos(b), Tolerance);
      if (HasFailure()) return;
    }
  }
}

// A zero axis component of the view direction has no trace point; the eye
// and the normal are already set when that shows, the old projection stays.
TEST(SetView, AZeroAngleFaultsAfterSettingEyeAndNormal) {
  struct TCase {
    double Alfa;
    double Beta;
    TPoint3D Eye;
    TPoint3D Normal;
  };
  const TCase cases[] = {
      {0, 25, {13.59462, 0, 6.33927}, {0.90631, 0, 0.42262}},
      {30, 0, {12.99038, 7.5, 0}, {0.86603, 0.5, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Alfa " << c.Alfa << ", Beta " << c.Beta);
    TDraw3D view;
    view.SetView(120, 25, 15);
    double before[3][2];
    std::copy(&view.Proj[0][0], &view.Proj[0][0] + 6, &before[0][0]);

    EXPECT_EQ(FaultText([&] { view.SetView(c.Alfa, c.Beta, 15); }),
              "Floating point division by zero");
    ExpectNear(view.Eye, c.Eye, FiveDecimals);
    ExpectNear(view.Normal, c.Normal, FiveDecimals);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(view.Proj[i][0], before[i][0]);
      EXPECT_EQ(view.Proj[i][1], before[i][1]);
    }
  }
}

}  // namespace

namespace {

// On a multiple of 90 degrees one trace cosine is +-1 up to rounding, and
// 1 - c^2 is not clamped: where rounding takes it below zero the square root
// is an invalid operation, never a quietly clamped or NaN projection.
TEST(SetView, OnAQuarterTurnRoundingMayMakeTheSquareRootInvalid) {
  int faults = 0;
  for (int beta = -89; beta <= 89; ++beta) {
    if (beta == 0) continue;
    SCOPED_TRACE(testing::Message() << "Beta " << beta);
    TDraw3D view;
    const std::string fault = FaultText([&] { view.SetView(90, beta, 15); });
    if (fault == "no fault") {
      for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(std::isnan(view.Proj[i][0]));
        EXPECT_FALSE(std::isnan(view.Proj[i][1]));
      }
      continue;
    }
    EXPECT_EQ(fault, "Invalid floating point operation");
    ++faults;
  }
  EXPECT_GT(faults, 0);
}

}  // namespace
