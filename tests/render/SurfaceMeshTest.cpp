// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "../MeshTopology.h"
#include "graphics/MeshCheck.h"
#include "graphics/Vector.h"
#include "render/Cells.h"
#include "render/Facet.h"
#include "tests/support/PlainSurface.h"
#include "render/SurfaceMesh.h"
#include "RunFixture.h"

namespace {

// A surface and its grid, as the panel's fields hold them.
struct TSurfaceCase {
  const char* Name;
  const char* X;
  const char* Y;
  const char* Z;
  const char* R1;
  const char* R2;
  const char* SegmR;
  const char* S1;
  const char* S2;
  const char* SegmS;
};

class TSurfaceMeshTest : public TRunFixture {
protected:
  TSurfaceGrid Grid() {
    TSurfaceGrid grid;
    const TRunOutcome outcome = Renderer.EvaluateGrid(Request(TRunMethod::Sort), grid);
    EXPECT_EQ(outcome.Kind, TOutcomeKind::Completed) << outcome.Text;
    return grid;
  }

  // The grid and its mesh with the given thickness.
  TMesh MeshOf(const TSurfaceCase& surface, double thickness);
};

std::vector<TIndexTriangle> VertexTriangles(const TMesh& mesh) {
  std::vector<TIndexTriangle> triangles;
  for (const auto& t : mesh.Triangles) triangles.push_back({t[0].Vertex, t[1].Vertex, t[2].Vertex});
  return triangles;
}

// The volume a closed mesh encloses, positive when its triangles go round
// its outside counter-clockwise.
double EnclosedVolume(const TMesh& mesh) { return SignedVolume(mesh.Vertices, VertexTriangles(mesh)); }

double Area(const TMesh& mesh) {
  double twice = 0;
  for (const auto& t : mesh.Triangles) {
    const TPoint3D a = mesh.Vertices[static_cast<std::size_t>(t[0].Vertex)];
    const TPoint3D b = mesh.Vertices[static_cast<std::size_t>(t[1].Vertex)];
    const TPoint3D c = mesh.Vertices[static_cast<std::size_t>(t[2].Vertex)];
    twice += Norm(AreaNormal(a, b, c));
  }
  return twice / 2;
}

TEST_F(TSurfaceMeshTest, TheGridsValuesAreComputedFromTheLimitsAndEvaluatedAsTheRunsEvaluate) {
  const TSurfaceGrid grid = Grid();
  ASSERT_EQ(grid.Rows, 41);
  ASSERT_EQ(grid.Columns, 21);
  ASSERT_EQ(grid.Points.size(), 861u);
  EXPECT_EQ(grid.FailedPoints, 0);
  const double dr = (6.28 - 0) / 40;
  const double ds = (6.28 - 3.14) / 20;
  for (int i = 0; i < 41; ++i) {
    for (int j = 0; j < 21; ++j) {
      const TGridPoint& point = grid.Points[static_cast<std::size_t>(i * 21 + j)];
      // r1 + i DR, s1 + j DS, and the upper limits themselves at the ends,
      // where the walk's sums of steps would fall short or overshoot.
      EXPECT_EQ(point.R, i == 40 ? 6.28 : i * dr) << i;
      EXPECT_EQ(point.S, j == 20 ? 6.28 : 3.14 + j * ds) << j;
      ASSERT_TRUE(point.Valid);
      // Each point is the one the single-point evaluation gives at its r, s.
      View.R = point.R;
      View.S = point.S;
      TPoint3D single;
      ASSERT_EQ(EvaluatePoint(View, Renderer.RunParameters(), single), TMessage::None);
      EXPECT_EQ(single.x, point.Point.x);
      EXPECT_EQ(single.y, point.Point.y);
      EXPECT_EQ(single.z, point.Point.z);
    }
  }
}

TEST_F(TSurfaceMeshTest, TheLastRowAndColumnLieOnTheUpperLimitsWhereTheWalkFallsShort) {
  // The sphere's s over 18 segments: the walk's added steps stop short of
  // s2, and its last row lies a step below the pole.
  Texts.Surface.S1 = "-1.5707963268";
  Texts.Surface.S2 = "1.5707963268";
  Texts.Surface.SegmS = "18";
  Texts.Surface.R2 = "6.2831853072";
  Texts.Surface.SegmR = "36";
  double walkS = -1.5707963268;
  int walkValues = 0;
  for (; walkS <= 1.5707963268; walkS += (1.5707963268 - -1.5707963268) / 18) ++walkValues;
  ASSERT_EQ(walkValues, 18) << "the walk no longer falls short here; choose other limits";
  const TSurfaceGrid grid = Grid();
  EXPECT_EQ(grid.Rows, 37);
  EXPECT_EQ(grid.Columns, 19);
  EXPECT_EQ(grid.Points[18].S, 1.5707963268);
  EXPECT_EQ(grid.Points.back().R, 6.2831853072);
  EXPECT_EQ(grid.Points.back().S, 1.5707963268);
}

TEST_F(TSurfaceMeshTest, ARangeThatRunsDownGivesOneValueAsTheWalkDoes) {
  Texts.Surface.R1 = "1";
  Texts.Surface.R2 = "0";
  const TSurfaceGrid grid = Grid();
  EXPECT_EQ(grid.Rows, 1);
  EXPECT_EQ(grid.Columns, 21);
  EXPECT_EQ(grid.Points.front().R, 1.0);
  EXPECT_TRUE(SurfaceMesh(grid, 0).Mesh.Triangles.empty());
}

TEST_F(TSurfaceMeshTest, TheDefaultMeshHasTheGridsPointsAndTheRunsSplitOfEachCell) {
  const TSurfaceGrid grid = Grid();
  const TMesh mesh = SurfaceMesh(grid, 0).Mesh;
  ASSERT_EQ(mesh.Vertices.size(), 861u);
  ASSERT_EQ(mesh.Normals.size(), 861u);
  ASSERT_EQ(mesh.TexCoords.size(), 861u);
  ASSERT_EQ(mesh.Triangles.size(), 2u * 40 * 20);
  for (std::size_t i = 0; i < 861; ++i) {
    EXPECT_EQ(mesh.Vertices[i].x, grid.Points[i].Point.x);
    EXPECT_EQ(mesh.TexCoords[i].R, grid.Points[i].R);
    EXPECT_EQ(mesh.TexCoords[i].S, grid.Points[i].S);
    EXPECT_NEAR(std::sqrt(Dot(mesh.Normals[i], mesh.Normals[i])), 1.0, 1e-12);
  }
  // Cell (row 3, column 5): corners (r, s), (r, s + DS), (r + DR, s + DS),
  // (r + DR, s), split along corner 0 to corner 2.
  const std::size_t cell = 2 * (3 * 20 + 5);
  const int c0 = 3 * 21 + 5;
  const int c1 = c0 + 1;
  const int c2 = c0 + 22;
  const int c3 = c0 + 21;
  const TIndexTriangle first{mesh.Triangles[cell][0].Vertex, mesh.Triangles[cell][1].Vertex,
                             mesh.Triangles[cell][2].Vertex};
  const TIndexTriangle second{mesh.Triangles[cell + 1][0].Vertex, mesh.Triangles[cell + 1][1].Vertex,
                              mesh.Triangles[cell + 1][2].Vertex};
  EXPECT_EQ(first, (TIndexTriangle{c0, c1, c2}));
  EXPECT_EQ(second, (TIndexTriangle{c2, c3, c0}));
  // Each triangle goes round the side the facet rule calls the front: its
  // normal is the rule's N1, Cross(Corner2 - Corner1, Corner0 - Corner1).
  for (const auto& t : mesh.Triangles) {
    const TPoint3D a = mesh.Vertices[static_cast<std::size_t>(t[0].Vertex)];
    const TPoint3D b = mesh.Vertices[static_cast<std::size_t>(t[1].Vertex)];
    const TPoint3D c = mesh.Vertices[static_cast<std::size_t>(t[2].Vertex)];
    const TPoint3D rule = Cross(VecSub(b, c), VecSub(b, a));
    EXPECT_GT(Dot(TriangleNormal(a, b, c), rule), 0);
  }
  // A part of a torus is open along all four sides of the grid.
  EXPECT_EQ(OpenEdges(VertexTriangles(mesh)), 2 * (40 + 20));
}

TMesh TSurfaceMeshTest::MeshOf(const TSurfaceCase& surface, double thickness) {
  Texts.Surface.RovX = surface.X;
  Texts.Surface.RovY = surface.Y;
  Texts.Surface.RovZ = surface.Z;
  Texts.Surface.R1 = surface.R1;
  Texts.Surface.R2 = surface.R2;
  Texts.Surface.SegmR = surface.SegmR;
  Texts.Surface.S1 = surface.S1;
  Texts.Surface.S2 = surface.S2;
  Texts.Surface.SegmS = surface.SegmS;
  const TMeshOutcome outcome = SurfaceMesh(Grid(), thickness);
  EXPECT_EQ(outcome.Problem, TMeshProblem::None);
  return outcome.Mesh;
}

// 6.2831853072 lies 2e-11 above 2 pi: points on either side of the seam
// come together by welding.
const TSurfaceCase Torus = {"torus", "(4+2*cos(s))*sin(r)", "(4+2*cos(s))*cos(r)", "2*sin(s)", "0",
                            "6.2831853072", "48", "0", "6.2831853072", "24"};
const TSurfaceCase Sphere = {"sphere", "5*sin(r)*cos(s)", "5*cos(r)*cos(s)", "5*sin(s)", "0", "6.2831853072",
                             "48", "-1.5707963268", "1.5707963268", "24"};
const TSurfaceCase Saddle = {"saddle", "r", "s", "(r*r-s*s)/4", "-4", "4", "20", "-4", "4", "20"};
const TSurfaceCase Moebius = {"moebius", "(4+s*cos(r/2))*cos(r)", "(4+s*cos(r/2))*sin(r)", "s*sin(r/2)", "0",
                              "6.2831853072", "60", "-1.5", "1.5", "8"};
const TSurfaceCase TorusPart = {"default torus part", "sin(r)*(4+2*cos(s))", "cos(r)*(4+2*cos(s))", "2*sin(s)",
                                "0", "6.28", "40", "3.14", "6.28", "20"};

struct TMeshCase {
  const TSurfaceCase& Surface;
  std::size_t Vertices;
  std::size_t Triangles;
};

TEST_F(TSurfaceMeshTest, ClosedRangesGiveClosedMeshesAfterWelding) {
  // The poles' rows weld to one vertex each; the triangles they collapse
  // go, one of each cell there.
  const TMeshCase cases[] = {
      {Torus, 48 * 24, 2 * 48 * 24},
      {Sphere, 48 * 23 + 2, 2 * 48 * 24 - 2 * 48},
  };
  for (const TMeshCase& c : cases) {
    SCOPED_TRACE(c.Surface.Name);
    const TMesh mesh = MeshOf(c.Surface, 0);
    EXPECT_EQ(mesh.Vertices.size(), c.Vertices);
    EXPECT_EQ(mesh.Triangles.size(), c.Triangles);
    EXPECT_EQ(OpenEdges(VertexTriangles(mesh)), 0);
    EXPECT_GT(EnclosedVolume(mesh), 0) << "the triangles go round the outside";
  }
}

TEST_F(TSurfaceMeshTest, PointsWhereAFormulaFailsLeaveHolesAndAreCounted) {
  // r runs 0, 0.157, ... : the square root fails on the first 7 rows.
  Texts.Surface.RovZ = "sqrt(r-1)";
  const TSurfaceGrid grid = Grid();
  EXPECT_EQ(grid.FailedPoints, 7 * 21);
  EXPECT_EQ(grid.FirstFailure, "Záporný argument odmocniny");
  for (std::size_t i = 0; i < grid.Points.size(); ++i) EXPECT_EQ(grid.Points[i].Valid, i >= 7 * 21) << i;
  const TMesh mesh = SurfaceMesh(grid, 0).Mesh;
  EXPECT_EQ(mesh.Vertices.size(), 861u - 7 * 21);
  EXPECT_EQ(mesh.Triangles.size(), 2u * (40 - 7) * 20);

  // A single failing point in the middle, (r, s) near (3.14, 4.71), the
  // grid point of row 20 and column 10: the six triangles around it go.
  Texts.Surface.RovZ = "ln((r-3.14)^2+(s-4.71)^2)";
  const TSurfaceGrid single = Grid();
  EXPECT_EQ(single.FailedPoints, 1);
  EXPECT_FALSE(single.Points[20 * 21 + 10].Valid);
  const TMesh holed = SurfaceMesh(single, 0).Mesh;
  EXPECT_EQ(holed.Vertices.size(), 860u);
  EXPECT_EQ(holed.Triangles.size(), 1600u - 6);
  // The hole's rim is open, six edges round it, besides the grid's sides.
  EXPECT_EQ(OpenEdges(VertexTriangles(holed)), 2 * (40 + 20) + 6);
}

TEST_F(TSurfaceMeshTest, AFormulaFailingEverywhereLeavesNoMesh) {
  Texts.Surface.RovX = "ln(r-100)";
  const TSurfaceGrid grid = Grid();
  EXPECT_EQ(grid.FailedPoints, 861);
  EXPECT_EQ(grid.FirstFailure, "Nepřípustný argument logaritmu");
  const TMesh mesh = SurfaceMesh(grid, 1).Mesh;
  EXPECT_TRUE(mesh.Vertices.empty());
  EXPECT_TRUE(mesh.Triangles.empty());
}

TEST_F(TSurfaceMeshTest, AFaultAtAPointIsCountedAsItsFailure) {
  Texts.Surface.RovZ = "exp(10000*r)";
  const TSurfaceGrid grid = Grid();
  EXPECT_EQ(grid.FailedPoints, 861 - 21);  // r = 0 gives exp(0)
  EXPECT_EQ(grid.FirstFailure, "Floating point overflow");
}

TEST_F(TSurfaceMeshTest, AThicknessMakesAClosedSolidOfTheSurfacesAreaTimesTheThickness) {
  // Two sheets, two triangles a cell each, and walls of two triangles along
  // every open edge. The sheets of a closed surface are offset from its
  // welded vertices and need no walls at its seams.
  const TMeshCase cases[] = {
      {Saddle, 2 * 21 * 21, 2 * 2 * 20 * 20 + 2 * 4 * 20},
      {TorusPart, 2 * 41 * 21, 2 * 2 * 40 * 20 + 2 * 2 * (40 + 20)},
      {Torus, 2 * 48 * 24, 2 * 2 * 48 * 24},
  };
  constexpr double Thickness = 0.1;
  for (const TMeshCase& c : cases) {
    SCOPED_TRACE(c.Surface.Name);
    const TMesh surface = MeshOf(c.Surface, 0);
    const TMesh solid = MeshOf(c.Surface, Thickness);
    EXPECT_EQ(solid.Vertices.size(), c.Vertices);
    EXPECT_EQ(solid.Triangles.size(), c.Triangles);
    EXPECT_EQ(OpenEdges(VertexTriangles(solid)), 0);
    EXPECT_NEAR(EnclosedVolume(solid), Area(surface) * Thickness, 0.05 * Area(surface) * Thickness);
  }
}

TEST_F(TSurfaceMeshTest, APreparationThatFailsFailsAsTheRunsDo) {
  Texts.Surface.RovY = "cos(r";
  TSurfaceGrid grid;
  const TRunOutcome outcome = Renderer.EvaluateGrid(Request(TRunMethod::Sort), grid);
  EXPECT_EQ(outcome.Kind, TOutcomeKind::Message);
  EXPECT_EQ(outcome.Text, "Chybny vyraz");
  EXPECT_EQ(outcome.Formula, "y(r,s) = cos(r");
  EXPECT_TRUE(grid.Points.empty());

  Texts.Surface.RovY = "cos(r)";
  Texts.Surface.SegmR = "1100";
  Texts.Surface.SegmS = "1100";
  const TRunOutcome refused = Renderer.EvaluateGrid(Request(TRunMethod::Sort), grid);
  EXPECT_EQ(refused.Text, "The grid has 1,212,201 points, more than the 1,000,000 a mesh takes. Use fewer segments.");
  EXPECT_TRUE(grid.Points.empty());
}

// The figure-8 Klein bottle: the seam r = 2 pi meets r = 0 with s turned
// round, s to -s. Its two lobes cross along s = 0 and s = pi; an odd count
// of s segments keeps grid points off s = pi, where they would fall on those
// of s = 0 and weld into edges of four triangles.
const TSurfaceCase Klein = {"klein bottle",
                            "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*cos(r)",
                            "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*sin(r)",
                            "sin(r/2)*sin(s)+cos(r/2)*sin(2*s)",
                            "0", "6.2831853072", "", "0", "6.2831853072", ""};
const TSurfaceCase Plate = {"plate", "r", "s", "0", "-2", "2", "", "-1", "1", ""};

struct TShapeCase {
  const TSurfaceCase& Surface;
  const char* SegmR;
  const char* SegmS;
  bool Closed;
  bool Orientable;
  // The volume the surface encloses where it is closed and orientable, and
  // how far a mesh of this grid may stay below it.
  double Volume;
  double VolumeShare;
};

constexpr double SphereVolume = 4.0 / 3 * 3.14159265358979 * 125;
constexpr double TorusVolume = 2 * 3.14159265358979 * 3.14159265358979 * 4 * 2 * 2;

// 36 x 18, 40 and 64 are the counts at which the walk's sums of steps fell
// short of the upper limits, and a sphere's mesh stayed open at one pole.
const TShapeCase ShapeCases[] = {
    {Sphere, "36", "18", true, true, SphereVolume, 0.02},
    {Sphere, "40", "20", true, true, SphereVolume, 0.02},
    {Sphere, "64", "32", true, true, SphereVolume, 0.01},
    {Sphere, "48", "24", true, true, SphereVolume, 0.01},
    {Sphere, "7", "3", true, true, SphereVolume, 0.6},
    {Torus, "36", "18", true, true, TorusVolume, 0.03},
    {Torus, "64", "40", true, true, TorusVolume, 0.01},
    {Klein, "36", "17", true, false, 0, 0},
    {Klein, "40", "21", true, false, 0, 0},
    {Klein, "64", "33", true, false, 0, 0},
    {Moebius, "36", "4", false, false, 0, 0},
    {Moebius, "64", "8", false, false, 0, 0},
    {Plate, "36", "18", false, true, 0, 0},
    {Plate, "40", "20", false, true, 0, 0},
};

TEST_F(TSurfaceMeshTest, AClosedSurfaceGivesAClosedMeshAtAnySegmentCountAndAOneSidedOneIsTold) {
  for (const TShapeCase& c : ShapeCases) {
    TSurfaceCase surface = c.Surface;
    surface.SegmR = c.SegmR;
    surface.SegmS = c.SegmS;
    SCOPED_TRACE(std::string(surface.Name) + " " + c.SegmR + " x " + c.SegmS);
    const TMesh mesh = MeshOf(surface, 0);
    const TTopology topology = Topology(VertexTriangles(mesh));
    EXPECT_EQ(topology.Closed(), c.Closed) << topology.Boundary << " boundary edges";
    EXPECT_TRUE(topology.Manifold()) << topology.NonManifold << " edges in more than two triangles";
    EXPECT_EQ(topology.Orientable, c.Orientable);
    if (c.Orientable) {
      EXPECT_EQ(topology.Opposed, 0);
    }
    if (!c.Closed) {
      // The rim: the plate's four sides, the Möbius strip's one loop round
      // both its edges.
      const int segmR = std::stoi(c.SegmR);
      const int segmS = std::stoi(c.SegmS);
      EXPECT_EQ(topology.Boundary, &c.Surface == &Plate ? 2 * (segmR + segmS) : 2 * segmR);
    }
    if (c.Closed && c.Orientable) {
      const double volume = EnclosedVolume(mesh);
      EXPECT_LE(volume, c.Volume);
      EXPECT_GE(volume, c.Volume * (1 - c.VolumeShare));
    }
    // The program's own check agrees with the plain one.
    const TMeshCheck check = CheckMesh(mesh);
    EXPECT_EQ(check.BoundaryEdges, topology.Boundary);
    EXPECT_EQ(check.NonManifoldEdges, topology.NonManifold);
    EXPECT_EQ(check.OpposedEdges, topology.Opposed);
    EXPECT_EQ(check.Orientable, topology.Orientable);
    // Measured from any point, the same for a closed mesh.
    if (c.Closed) {
      EXPECT_NEAR(check.Volume, EnclosedVolume(mesh), 1e-9 * c.Volume + 1e-9);
    }
    // Welding leaves no triangle with a corner twice.
    for (const auto& t : mesh.Triangles) {
      EXPECT_NE(t[0].Vertex, t[1].Vertex);
      EXPECT_NE(t[1].Vertex, t[2].Vertex);
      EXPECT_NE(t[2].Vertex, t[0].Vertex);
    }
  }
}

TEST_F(TSurfaceMeshTest, AThicknessMakesAManifoldSolidOfEveryTwoSidedSurfaceAndRefusesAOneSidedOne) {
  constexpr double Thickness = 0.25;
  for (const TShapeCase& c : ShapeCases) {
    TSurfaceCase surface = c.Surface;
    surface.SegmR = c.SegmR;
    surface.SegmS = c.SegmS;
    SCOPED_TRACE(std::string(surface.Name) + " " + c.SegmR + " x " + c.SegmS);
    const TMesh sheet = MeshOf(surface, 0);
    const TMeshOutcome solid = SurfaceMesh(Grid(), Thickness);
    if (!c.Orientable) {
      EXPECT_EQ(solid.Problem, TMeshProblem::NotOrientable);
      EXPECT_TRUE(solid.Mesh.Vertices.empty());
      EXPECT_TRUE(solid.Mesh.Triangles.empty());
      continue;
    }
    ASSERT_EQ(solid.Problem, TMeshProblem::None);
    const TTopology topology = Topology(VertexTriangles(solid.Mesh));
    EXPECT_TRUE(topology.Closed()) << topology.Boundary << " boundary edges";
    EXPECT_TRUE(topology.Manifold()) << topology.NonManifold << " edges in more than two triangles";
    EXPECT_EQ(topology.Opposed, 0);
    EXPECT_TRUE(CheckMesh(solid.Mesh).Solid());
    // A closed surface gives two shells and no walls; an open one two
    // sheets and a wall of two triangles along each edge of its rim.
    const std::size_t walls = c.Closed ? 0 : 2 * static_cast<std::size_t>(Topology(VertexTriangles(sheet)).Boundary);
    EXPECT_EQ(solid.Mesh.Vertices.size(), 2 * sheet.Vertices.size());
    EXPECT_EQ(solid.Mesh.Triangles.size(), 2 * sheet.Triangles.size() + walls);
    // Wound outwards all round, and as thick as asked, but on the coarsest
    // grid, whose vertex normals lean far from its faces' normals.
    if (std::stoi(c.SegmR) > 10) {
      EXPECT_NEAR(EnclosedVolume(solid.Mesh), Area(sheet) * Thickness, 0.02 * Area(sheet) * Thickness);
    }
    EXPECT_GT(EnclosedVolume(solid.Mesh), 0);
    for (const TPoint3D& v : solid.Mesh.Vertices) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));
  }
}

TEST_F(TSurfaceMeshTest, ASurfaceThatMeetsItselfAlongAnEdgeIsToldAndGetsNoThickness) {
  // The Klein bottle over an even count of s segments: the grid rows at
  // s = 0 and s = pi fall on one another where its lobes cross, and weld
  // into 36 edges of four triangles each.
  TSurfaceCase surface = Klein;
  surface.SegmR = "36";
  surface.SegmS = "18";
  const TMesh mesh = MeshOf(surface, 0);
  EXPECT_EQ(Topology(VertexTriangles(mesh)).NonManifold, 36);
  EXPECT_EQ(CheckMesh(mesh).NonManifoldEdges, 36);
  const TMeshOutcome solid = SurfaceMesh(Grid(), 0.1);
  EXPECT_EQ(solid.Problem, TMeshProblem::NotManifold);
  EXPECT_TRUE(solid.Mesh.Triangles.empty());
}

TEST_F(TSurfaceMeshTest, SheetsBeyondTheDoubleRangeAreAProblemNotAMesh) {
  // A plane at x = 1.7e308, its normals along x: half the thickness added
  // carries the front sheet past the largest double.
  Texts.Surface.RovX = "17*10^307";
  Texts.Surface.RovY = "r";
  Texts.Surface.RovZ = "s";
  const TMeshOutcome outcome = SurfaceMesh(Grid(), 1e308);
  EXPECT_EQ(outcome.Problem, TMeshProblem::BeyondRange);
  EXPECT_TRUE(outcome.Mesh.Vertices.empty());
  EXPECT_EQ(MeshProblemText(outcome.Problem), "the thickness puts the solid's vertices beyond the range of numbers");
}

}  // namespace
