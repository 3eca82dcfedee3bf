// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/Vector.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

// Compares each coordinate exactly, so every expected value must come out of the arithmetic with
// no rounding, as the small whole numbers used here do.
void ExpectPoint(TPoint3D actual, TPoint3D expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

// VecSub(a, b) is b minus a: {4, 6, 8} - {1, 2, 3} = {3, 4, 5}, and swapping the arguments negates
// it.
TEST(Vector, VecSubGivesTheVectorFromTheFirstToTheSecond) {
  ExpectPoint(VecSub({1, 2, 3}, {4, 6, 8}), {3, 4, 5});
  ExpectPoint(VecSub({4, 6, 8}, {1, 2, 3}), {-3, -4, -5});
}

TEST(Vector, CrossFollowsTheRightHandRule) {
  struct TCase {
    TPoint3D A, B, Expected;
  };
  // The fourth case swaps the first's arguments and flips the sign; the last is (2*6 - 3*5, 3*4 -
  // 1*6, 1*5 - 2*4) = (-3, 6, -3).
  const TCase cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.A.x << " " << c.A.y << " " << c.A.z << " x " << c.B.x
                                    << " " << c.B.y << " " << c.B.z);
    ExpectPoint(Cross(c.A, c.B), c.Expected);
  }
}

TEST(Vector, DotAndNorm) {
  // 1*4 + 2*(-5) + 3*6 = 12, and sqrt(9 + 16 + 144) = 13.
  EXPECT_EQ(Dot({1, 2, 3}, {4, -5, 6}), 12.0);
  EXPECT_EQ(Norm({3, 4, 12}), 13.0);
  EXPECT_EQ(Norm({0, -2, 0}), 2.0);
}

TEST(Vector, CosAngleIsZeroForAVectorShorterThanTheGuard) {
  struct TCase {
    TPoint3D A, B;
    double Expected;
  };
  // A vector shorter than 1e-25 gives 0 instead of dividing by its tiny or zero length.
  const TCase cases[] = {
      {{1, 0, 0}, {-2, 0, 0}, -1.0},
      {{0, 3, 0}, {0, 0.5, 0}, 1.0},
      {{0, 0, 7}, {5, 0, 0}, 0.0},
      {{1e-26, 0, 0}, {1, 0, 0}, 0.0},
      {{1, 0, 0}, {0, 0, -1e-26}, 0.0},
      {{0, 0, 0}, {0, 0, 0}, 0.0},
      // The guard is strict: exactly 1e-25 is long enough.
      {{1e-25, 0, 0}, {1, 0, 0}, 1.0},
      {{0, -1e-25, 0}, {0, 4, 0}, -1.0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.A.x << ", " << c.A.y << ", " << c.A.z << ") and ("
                                    << c.B.x << ", " << c.B.y << ", " << c.B.z << ")");
    EXPECT_EQ(CosAngle(c.A, c.B), c.Expected);
  }
  // (1, 1, 0) . (3, 0, 0) = 3, with lengths sqrt(2) and 3, so the cosine is 1 / sqrt(2) up to
  // rounding.
  EXPECT_NEAR(CosAngle({1, 1, 0}, {3, 0, 0}), std::sqrt(0.5), 1e-15);
}

TEST(Vector, ResultsBeyondTheDoubleRangeOverflow) {
  // 1e200 * 1e200 = 1e400 and 1e308 - (-1e308) = 2e308 are beyond the double range, so each must
  // be reported as an overflow fault.
  EXPECT_EQ(FaultText([] { Cross({1e200, 0, 0}, {0, 1e200, 0}); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { VecSub({-1e308, 0, 0}, {1e308, 0, 0}); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { Dot({1e200, 0, 0}, {1e200, 0, 0}); }), "Floating point overflow");
}

}  // namespace
