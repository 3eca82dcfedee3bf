// SPDX-License-Identifier: GPL-3.0-or-later
// Level pieces on triangles: where a linear function takes the level, the
// same point on an edge from either triangle that shares it, and corners on
// the level.

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/LevelCrossing.h"

namespace {

// The function is x + 2y on each triangle of the plane z = 1, so a piece of
// level L lies where x + 2y = L.
double Height(TPoint3D p) { return p.x + 2 * p.y; }

TEST(LevelCrossing, PiecesLieWhereTheFunctionTakesTheLevel) {
  const struct {
    TPoint3D A, B, C;
  } triangles[] = {
      {{0, 0, 1}, {4, 0, 1}, {0, 3, 1}},
      {{-2, 5, 1}, {3, -1, 1}, {1, 1, 1}},
      {{0.1, 0.2, 1}, {0.3, 0.25, 1}, {0.15, 0.9, 1}},
  };
  for (const auto& triangle : triangles) {
    const double low = std::min({Height(triangle.A), Height(triangle.B), Height(triangle.C)});
    const double high = std::max({Height(triangle.A), Height(triangle.B), Height(triangle.C)});
    for (const double level : EvenLevels(low, high, 7)) {
      TPoint3D from;
      TPoint3D to;
      ASSERT_TRUE(LevelPiece(triangle.A, triangle.B, triangle.C, Height(triangle.A), Height(triangle.B),
                             Height(triangle.C), level, from, to))
          << level;
      EXPECT_NEAR(Height(from), level, 1e-12 * (1 + std::abs(level)));
      EXPECT_NEAR(Height(to), level, 1e-12 * (1 + std::abs(level)));
      EXPECT_EQ(from.z, 1.0);
      EXPECT_EQ(to.z, 1.0);
    }
    TPoint3D from;
    TPoint3D to;
    EXPECT_FALSE(LevelPiece(triangle.A, triangle.B, triangle.C, Height(triangle.A), Height(triangle.B),
                            Height(triangle.C), high + 1, from, to))
        << "above every corner";
    EXPECT_FALSE(LevelPiece(triangle.A, triangle.B, triangle.C, Height(triangle.A), Height(triangle.B),
                            Height(triangle.C), low - 1, from, to))
        << "below every corner";
  }
}

TEST(LevelCrossing, TrianglesThatShareAnEdgeMeetOnIt) {
  // Two triangles of a cell share the edge p-q, each naming its ends in the
  // other order; the values are not linear over the cell.
  const TPoint3D p{0.3, 0.1, 0.7};
  const TPoint3D q{1.9, 1.3, -0.2};
  const TPoint3D left{0.1, 1.7, 0.3};
  const TPoint3D right{2.2, -0.4, 0.9};
  const double vp = 0.137;
  const double vq = 3.91;
  for (const double level : {0.2, 1.0, 2.718281828, 3.9}) {
    TPoint3D fromLeft, toLeft, fromRight, toRight;
    ASSERT_TRUE(LevelPiece(p, q, left, vp, vq, 5.0, level, fromLeft, toLeft));
    ASSERT_TRUE(LevelPiece(q, p, right, vq, vp, -1.0, level, fromRight, toRight));
    // Each piece starts on the shared edge, from the corner alone on its side
    // of the level: p in the left triangle, q in the right one, so the two
    // walk the edge from opposite ends.
    const TPoint3D onLeft = fromLeft;
    const TPoint3D onRight = fromRight;
    EXPECT_NE(toLeft.x, toRight.x) << "the other ends lie on other edges";
    EXPECT_EQ(onLeft.x, onRight.x) << level;
    EXPECT_EQ(onLeft.y, onRight.y) << level;
    EXPECT_EQ(onLeft.z, onRight.z) << level;
  }
}

TEST(LevelCrossing, CornersOnTheLevel) {
  const TPoint3D a{0, 0, 0};
  const TPoint3D b{1, 0, 0};
  const TPoint3D c{0, 1, 0};
  TPoint3D from, to;
  EXPECT_FALSE(LevelPiece(a, b, c, 1.0, 0.0, 0.0, 1.0, from, to)) << "touching one corner draws nothing";
  ASSERT_TRUE(LevelPiece(a, b, c, 1.0, 1.0, 0.0, 1.0, from, to)) << "two corners on the level: their edge";
  const bool alongAB = (from.x == 0 && from.y == 0 && to.x == 1 && to.y == 0) ||
                       (from.x == 1 && from.y == 0 && to.x == 0 && to.y == 0);
  EXPECT_TRUE(alongAB);
  EXPECT_FALSE(LevelPiece(a, b, c, 1.0, 1.0, 1.0, 1.0, from, to)) << "a flat triangle on the level";
}

TEST(LevelCrossing, EvenLevelsStayInsideTheRange) {
  EXPECT_EQ(EvenLevels(0, 10, 4), (std::vector<double>{2, 4, 6, 8}));
  EXPECT_EQ(EvenLevels(-3, 3, 1), (std::vector<double>{0}));
  EXPECT_TRUE(EvenLevels(1, 1, 3).empty());
  EXPECT_TRUE(EvenLevels(0, 1, 0).empty());
}

}  // namespace
