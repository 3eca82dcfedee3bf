// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/MeshCheck.h"

namespace {

// Every corner gets the vertex index from its triple and 0 as its second member, so the check sees
// only which vertices each triangle joins and in what order.
TMesh MeshOf(std::vector<TPoint3D> vertices, const std::vector<std::array<int, 3>>& triangles) {
  TMesh mesh;
  mesh.Vertices = std::move(vertices);
  for (const auto& t : triangles) mesh.Triangles.push_back({TMeshCorner{t[0], 0}, {t[1], 0}, {t[2], 0}});
  return mesh;
}

// The corner of space cut off by the plane x + y + z = size, its faces
// going round its outside counter-clockwise.
TMesh Tetrahedron(double size, bool flipOne = false) {
  // With flipOne the last face is listed 1, 3, 2 instead of 1, 2, 3, which reverses its winding;
  // each of its three edges is then passed the same way as in its neighbour, and the cases below
  // expect 3 opposed edges for it.
  return MeshOf({{0, 0, 0}, {size, 0, 0}, {0, size, 0}, {0, 0, size}},
                {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, flipOne ? std::array<int, 3>{1, 3, 2} : std::array<int, 3>{1, 2, 3}});
}

// One expected outcome per mesh: the three edge counts, the two flags, and the exact one-line
// summary that MeshCheckText must produce.
struct TCheckCase {
  const char* Name;
  TMesh Mesh;
  long long Boundary;
  long long NonManifold;
  long long Opposed;
  bool Orientable;
  bool Solid;
  const char* Text;
};

// Worked volumes: the unit corner has volume 1/6, shown as 0.1667; at size 240 it is 240³/6 =
// 2,304,000. Listing the same faces wound the other way gives the negative volume. In the fin
// case, edge (0, 1) lies in three triangles and counts as one non-manifold edge, and the other six
// edges each lie in one triangle.
TEST(MeshCheck, CountsEdgesByTheirTrianglesAndTellsTheShapeInALine) {
  const TCheckCase cases[] = {
      {"a tetrahedron", Tetrahedron(1), 0, 0, 0, true, true, "closed, 4 triangles, volume 0.1667"},
      {"a large one, its volume grouped in thousands", Tetrahedron(240), 0, 0, 0, true, true,
       "closed, 4 triangles, volume 2,304,000"},
      {"inside out", MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}}),
       0, 0, 0, true, true, "closed, 4 triangles, volume -0.1667"},
      {"one face turned against the others", Tetrahedron(1, true), 0, 0, 3, true, false,
       "closed, 3 edges between triangles wound against each other, 4 triangles"},
      {"one triangle", MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}), 3, 0, 0, true, false,
       "open: 3 boundary edges, 1 triangle"},
      // Three fins on the edge (0, 1).
      {"fins on one edge",
       MeshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}), 6, 1, 0,
       true, false, "open: 6 boundary edges, 1 non-manifold edge, 3 triangles"},
      // The Möbius strip of five triangles: each shares an edge with the
      // next, passed the same way, and the fifth with the first.
      {"a Möbius strip", MeshOf({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 1}, {1, 1, 1}},
                               {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 0}, {4, 0, 1}}),
       5, 0, 5, false, false, "open: 5 boundary edges, not orientable, 5 triangles"},
      {"nothing", TMesh{}, 0, 0, 0, true, false, "closed, 0 triangles"},
  };
  for (const TCheckCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TMeshCheck check = CheckMesh(c.Mesh);
    EXPECT_EQ(check.BoundaryEdges, c.Boundary);
    EXPECT_EQ(check.NonManifoldEdges, c.NonManifold);
    EXPECT_EQ(check.OpposedEdges, c.Opposed);
    EXPECT_EQ(check.Orientable, c.Orientable);
    EXPECT_EQ(check.Solid(), c.Solid);
    EXPECT_EQ(MeshCheckText(check), c.Text);
    // ConsistentTurns must return a value exactly for the meshes expected to be orientable, so it
    // agrees with the check's own flag. It gives nothing for the Möbius strip.
    EXPECT_EQ(ConsistentTurns(c.Mesh.Triangles).has_value(), c.Orientable);
  }
}

TEST(MeshCheck, TurnsLeaveEachPartsFirstTriangleAndMakeEveryEdgeBePassedBothWays) {
  TMesh mesh = Tetrahedron(1, true);
  // For the tetrahedron with one face reversed, only the fourth triangle is marked to turn. The
  // first keeps its winding, and that sets the direction for the rest.
  const std::optional<std::vector<bool>> turns = ConsistentTurns(mesh.Triangles);
  ASSERT_TRUE(turns);
  EXPECT_EQ(*turns, (std::vector<bool>{false, false, false, true}));
}

TEST(MeshCheck, OpenSidesAreTheSidesInOneTriangleInTheTrianglesOrder) {
  // Two triangles sharing the side 0 - 2 of the first, 2 - 0 of the second.
  const TMesh square = MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {2, 3, 0}});
  // Entries are pairs of triangle index and side index. Side 2 of each triangle, from its third
  // corner back to its first, is the shared one, so it is left out and the rest come in triangle
  // order.
  EXPECT_EQ(OpenSides(square.Triangles), (std::vector<std::array<int, 2>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  // In a closed tetrahedron every side lies in two triangles, so none is open.
  EXPECT_TRUE(OpenSides(Tetrahedron(1).Triangles).empty());
}

}  // namespace
