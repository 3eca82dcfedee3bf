#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "../MeshTopology.h"
#include "graphics/Vector.h"
#include "render/Cells.h"
#include "render/Facet.h"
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
    const TRunOutcome outcome = Renderer.EvaluateGrid(grid);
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
double EnclosedVolume(const TMesh& mesh) {
  double six = 0;
  for (const auto& t : mesh.Triangles) {
    const TPoint3D a = mesh.Vertices[static_cast<std::size_t>(t[0].Vertex)];
    const TPoint3D b = mesh.Vertices[static_cast<std::size_t>(t[1].Vertex)];
    const TPoint3D c = mesh.Vertices[static_cast<std::size_t>(t[2].Vertex)];
    six += Dot(a, Cross(b, c));
  }
  return six / 6;
}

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

TEST_F(TSurfaceMeshTest, TheGridIsTheSortRunsGridPointsEvaluatedAsTheRunsEvaluate) {
  ASSERT_EQ(RunSort(), "");
  const int cells = static_cast<int>(Stats().GridPoints);
  ASSERT_EQ(cells, 861);
  std::vector<std::tuple<double, double, double>> stored;
  for (int i = 0; i < cells; ++i) stored.emplace_back(Cells[i].Corner0.x, Cells[i].Corner0.y, Cells[i].Corner0.z);

  const TSurfaceGrid grid = Grid();
  ASSERT_EQ(grid.Points.size(), 861u);
  ASSERT_EQ(grid.RowStarts.size(), 42u);
  for (std::size_t row = 0; row + 1 < grid.RowStarts.size(); ++row)
    EXPECT_EQ(grid.RowStarts[row + 1] - grid.RowStarts[row], 21) << "row " << row;
  EXPECT_EQ(grid.FailedPoints, 0);

  std::vector<std::tuple<double, double, double>> evaluated;
  for (const TGridPoint& point : grid.Points) {
    ASSERT_TRUE(point.Valid);
    evaluated.emplace_back(point.Point.x, point.Point.y, point.Point.z);
    // Each point is the one the single-point evaluation gives at its r, s.
    View.R = point.R;
    View.S = point.S;
    TPoint3D single;
    ASSERT_EQ(EvaluatePoint(View, Parameters, single), TMessage::None);
    EXPECT_EQ(single.x, point.Point.x);
    EXPECT_EQ(single.y, point.Point.y);
    EXPECT_EQ(single.z, point.Point.z);
  }
  // The same points, bit for bit, as the Sort run stored as first corners.
  std::sort(stored.begin(), stored.end());
  std::sort(evaluated.begin(), evaluated.end());
  EXPECT_EQ(evaluated, stored);
  // Walk order: r in the outer loop, s in the inner one.
  EXPECT_EQ(grid.Points[0].R, 0.0);
  EXPECT_EQ(grid.Points[0].S, 3.14);
  EXPECT_NEAR(grid.Points[20].S, 6.28, 1e-12);
  EXPECT_NEAR(grid.Points[21].R, 0.157, 1e-15);
  EXPECT_NEAR(grid.Points.back().R, 6.28, 1e-12);
}

TEST_F(TSurfaceMeshTest, TheDefaultMeshHasTheGridsPointsAndTheRunsSplitOfEachCell) {
  const TSurfaceGrid grid = Grid();
  const TMesh mesh = SurfaceMesh(grid, 0);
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
  Host.Panel.RovX = surface.X;
  Host.Panel.RovY = surface.Y;
  Host.Panel.RovZ = surface.Z;
  Host.Panel.R1 = surface.R1;
  Host.Panel.R2 = surface.R2;
  Host.Panel.SegmR = surface.SegmR;
  Host.Panel.S1 = surface.S1;
  Host.Panel.S2 = surface.S2;
  Host.Panel.SegmS = surface.SegmS;
  return SurfaceMesh(Grid(), thickness);
}

// 6.2831853072 lies 2e-11 above 2 pi. A closed range closes only where the
// walk's additions reach its upper limit, which for these limits 48 and 24
// segments do (36 and 18 would stop a step short, as the runs would).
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
  Host.Panel.RovZ = "sqrt(r-1)";
  const TSurfaceGrid grid = Grid();
  EXPECT_EQ(grid.FailedPoints, 7 * 21);
  EXPECT_EQ(grid.FirstFailure, "Záporný argument odmocniny");
  for (std::size_t i = 0; i < grid.Points.size(); ++i) EXPECT_EQ(grid.Points[i].Valid, i >= 7 * 21) << i;
  const TMesh mesh = SurfaceMesh(grid, 0);
  EXPECT_EQ(mesh.Vertices.size(), 861u - 7 * 21);
  EXPECT_EQ(mesh.Triangles.size(), 2u * (40 - 7) * 20);

  // A single failing point in the middle, (r, s) near (3.14, 4.71), the
  // grid point of row 20 and column 10: the six triangles around it go.
  Host.Panel.RovZ = "ln((r-3.14)^2+(s-4.71)^2)";
  const TSurfaceGrid single = Grid();
  EXPECT_EQ(single.FailedPoints, 1);
  EXPECT_FALSE(single.Points[20 * 21 + 10].Valid);
  const TMesh holed = SurfaceMesh(single, 0);
  EXPECT_EQ(holed.Vertices.size(), 860u);
  EXPECT_EQ(holed.Triangles.size(), 1600u - 6);
  // The hole's rim is open, six edges round it, besides the grid's sides.
  EXPECT_EQ(OpenEdges(VertexTriangles(holed)), 2 * (40 + 20) + 6);
}

TEST_F(TSurfaceMeshTest, AFormulaFailingEverywhereLeavesNoMesh) {
  Host.Panel.RovX = "ln(r-100)";
  const TSurfaceGrid grid = Grid();
  EXPECT_EQ(grid.FailedPoints, 861);
  EXPECT_EQ(grid.FirstFailure, "Nepřípustný argument logaritmu");
  const TMesh mesh = SurfaceMesh(grid, 1);
  EXPECT_TRUE(mesh.Vertices.empty());
  EXPECT_TRUE(mesh.Triangles.empty());
}

TEST_F(TSurfaceMeshTest, AFaultAtAPointIsCountedAsItsFailure) {
  Host.Panel.RovZ = "exp(10000*r)";
  const TSurfaceGrid grid = Grid();
  EXPECT_EQ(grid.FailedPoints, 861 - 21);  // r = 0 gives exp(0)
  EXPECT_EQ(grid.FirstFailure, "Floating point overflow");
}

TEST_F(TSurfaceMeshTest, AThicknessMakesAClosedSolidOfTheSurfacesAreaTimesTheThickness) {
  // Two sheets, two triangles a cell each, and walls of two triangles along
  // every open edge. The sheets of a closed surface weld at its seams and
  // need no walls there; across the Möbius strip's seam each sheet runs on
  // into the other, and its rim is one loop of 2 x 60 edges.
  const TMeshCase cases[] = {
      {Saddle, 2 * 21 * 21, 2 * 2 * 20 * 20 + 2 * 4 * 20},
      {Moebius, 2 * 60 * 9, 2 * 2 * 60 * 8 + 2 * 2 * 60},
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
  Host.Panel.RovY = "cos(r";
  TSurfaceGrid grid;
  const TRunOutcome outcome = Renderer.EvaluateGrid(grid);
  EXPECT_EQ(outcome.Kind, TOutcomeKind::Message);
  EXPECT_EQ(outcome.Text, "Chybny vyraz");
  EXPECT_EQ(outcome.Formula, "y(r,s) = cos(r");
  EXPECT_TRUE(grid.Points.empty());

  Host.Panel.RovY = "cos(r)";
  Host.Panel.SegmR = "1100";
  Host.Panel.SegmS = "1100";
  const TRunOutcome refused = Renderer.EvaluateGrid(grid);
  EXPECT_EQ(refused.Text, MeshGridRefusal());
  EXPECT_TRUE(grid.Points.empty());
}

}  // namespace
