// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/Mesh.h"

namespace {

struct TWeldCase {
  const char* Name;
  std::vector<TPoint3D> Points;
  double Tolerance;
  std::vector<int> Targets;
};

const TWeldCase WeldCases[] = {
    {"equal points", {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}, 1e-9, {0, 1, 0}},
    {"within the tolerance on every axis", {{0, 0, 0}, {1e-3, -1e-3, 1e-3}}, 1e-3, {0, 0}},
    {"beyond it on one axis", {{0, 0, 0}, {1e-3, 0, 1.01e-3}}, 1e-3, {0, 1}},
    {"a zero tolerance welds equal points only", {{0, 0, 0}, {0, 0, 1e-300}, {0, 0, 0}}, 0, {0, 1, 0}},
    // The welding grid's cells are 1024 tolerances wide: these two lie
    // 0.0008 apart on either side of a cell border.
    {"across a cell border", {{0, 0, 0}, {1.0236, 0, 0}, {1.0244, 0, 0}}, 1e-3, {0, 1, 1}},
    // A point near a welded one joins its target, so that every vertex is
    // its own target.
    {"a chain joins its first point", {{0, 0, 0}, {0.9e-3, 0, 0}, {1.8e-3, 0, 0}}, 1e-3, {0, 0, 0}},
    {"the earliest near point decides", {{5, 5, 5}, {0, 0, 0}, {5, 5, 5.0005}, {0, 0, 5e-4}}, 1e-3, {0, 1, 0, 1}},
    {"far coordinates", {{1e300, -1e300, 0}, {1e300, -1e300, 0}, {-1e300, 0, 0}}, 2e291, {0, 0, 2}},
    {"no points", {}, 1e-9, {}},
};

TEST(Mesh, WeldsPointsEqualWithinTheTolerance) {
  for (const TWeldCase& c : WeldCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(WeldTargets(c.Points, c.Tolerance), c.Targets);
  }
}

TEST(Mesh, ExtentIsTheLargestSideOfTheBox) {
  EXPECT_EQ(Extent({}), 0.0);
  EXPECT_EQ(Extent({{1, 2, 3}}), 0.0);
  EXPECT_EQ(Extent({{1, 2, 3}, {-1, 7, 4}, {0, 2, 3.5}}), 5.0);
}

TEST(Mesh, VertexNormalsWeighTheTrianglesAroundAVertexByArea) {
  // A roof: a large triangle facing +z and a small one facing +x meet at
  // vertex 0; vertex 3 belongs to the small one alone; vertex 4 to none.
  const std::vector<TPoint3D> vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 1}, {9, 9, 9}};
  const std::vector<std::array<TMeshCorner, 3>> triangles = {
      {TMeshCorner{0, 0}, TMeshCorner{1, 0}, TMeshCorner{2, 0}},
      {TMeshCorner{0, 0}, TMeshCorner{2, 0}, TMeshCorner{3, 0}},
  };
  const std::vector<TPoint3D> normals = VertexNormals(vertices, triangles);
  ASSERT_EQ(normals.size(), 5u);
  // Areas 8 and 2: the sum (2·4, 0, 2·8)/|..|, made unit length.
  const double length = std::sqrt(4.0 * 4 + 16.0 * 16);
  EXPECT_DOUBLE_EQ(normals[0].x, 4 / length);
  EXPECT_DOUBLE_EQ(normals[0].y, 0);
  EXPECT_DOUBLE_EQ(normals[0].z, 16 / length);
  EXPECT_DOUBLE_EQ(normals[1].z, 1);
  EXPECT_DOUBLE_EQ(normals[3].x, 1);
  EXPECT_EQ(normals[4].x, 0);
  EXPECT_EQ(normals[4].z, 0);
}

TEST(Mesh, ATriangleNormalFollowsTheRightHandRuleAndVanishesForAThinTriangle) {
  const TPoint3D up = TriangleNormal({0, 0, 0}, {2, 0, 0}, {0, 3, 0});
  EXPECT_EQ(up.z, 1);
  const TPoint3D down = TriangleNormal({0, 0, 0}, {0, 3, 0}, {2, 0, 0});
  EXPECT_EQ(down.z, -1);
  const TPoint3D none = TriangleNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  EXPECT_EQ(none.z, 0);
}

}  // namespace
