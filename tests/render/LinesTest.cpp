// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/Projection.h"
#include "render/LineScene.h"

namespace {

using TSurfaceFunction = std::function<TPoint3D(double, double)>;

// The grid of a surface as EvaluateGrid lays it: rows along r, columns
// along s.
TSurfaceGrid GridOf(const TSurfaceFunction& surface, double r1, double r2, int segmR, double s1, double s2,
                    int segmS) {
  TSurfaceGrid grid;
  grid.Rows = segmR + 1;
  grid.Columns = segmS + 1;
  for (int i = 0; i <= segmR; ++i) {
    const double r = r1 + (r2 - r1) * i / segmR;
    for (int j = 0; j <= segmS; ++j) {
      const double s = s1 + (s2 - s1) * j / segmS;
      grid.Points.push_back({r, s, surface(r, s), true});
    }
  }
  return grid;
}

TDraw3D DefaultView() {
  TDraw3D view;
  view.SetImageSize(500, 500);
  view.SetWindow(-7, 7, -6.5, 7.5);
  view.SetView(30, 25, 15);
  return view;
}

TPoint3D Torus(double r, double s) {
  return {std::sin(r) * (4 + 2 * std::cos(s)), std::cos(r) * (4 + 2 * std::cos(s)), 2 * std::sin(s)};
}

// A band with a half twist: it turns its back to the eye and passes behind
// itself.
TPoint3D Moebius(double r, double s) {
  const double radius = 4 + s * std::cos(r / 2);
  return {radius * std::cos(r), radius * std::sin(r), s * std::sin(r / 2)};
}

TEST(GridLineScene, ListsEveryCellEdgeOnceAndTheDiagonalWhereTheHalvesFaceApart) {
  const TDraw3D view = DefaultView();
  // A plate of 2 x 3 cells: 12 triangles, 3 rows of 3 edges along s and 2
  // rows of 4 along r, and no diagonal.
  const TSurfaceGrid plate = GridOf([](double r, double s) { return TPoint3D{r, s, 0}; }, 0, 2, 2, 0, 3, 3);
  const TLineScene scene = GridLineScene(plate, view.Eye);
  EXPECT_EQ(scene.Triangles.size(), 12U);
  std::set<std::pair<int, int>> edges;
  for (const auto& edge : scene.Edges) edges.insert({std::min(edge[0], edge[1]), std::max(edge[0], edge[1])});
  EXPECT_EQ(scene.Edges.size(), 17U);
  EXPECT_EQ(edges.size(), 17U);
  for (const auto& [from, to] : edges) {
    const TGridPoint& a = plate.Points[static_cast<std::size_t>(from)];
    const TGridPoint& b = plate.Points[static_cast<std::size_t>(to)];
    EXPECT_EQ(std::abs(a.R - b.R) + std::abs(a.S - b.S), 1.0) << from << "-" << to;
  }

  // One cell, flat, then folded along its diagonal: corner 3 (grid point
  // 2) moved across the line from corner 0 to corner 2, so that the second
  // half turns its other side to the eye.
  TSurfaceGrid folded = GridOf([](double r, double s) { return TPoint3D{r, s, 0}; }, 0, 1, 1, 0, 1, 1);
  const TLineScene flat = GridLineScene(folded, view.Eye);
  EXPECT_EQ(flat.Edges.size(), 4U);
  folded.Points[2].Point = {-1, 2, 0};
  const TLineScene turned = GridLineScene(folded, view.Eye);
  ASSERT_EQ(turned.Edges.size(), 5U);
  EXPECT_EQ(turned.Edges[4][0], 0);
  EXPECT_EQ(turned.Edges[4][1], 3);

  // A point where a formula failed takes its cells with it.
  TSurfaceGrid holed = plate;
  holed.Points[0].Valid = false;
  EXPECT_EQ(DrawnCells(holed), 5);
  EXPECT_EQ(GridLineScene(holed, view.Eye).Triangles.size(), 10U);
  EXPECT_EQ(GridLineScene(holed, view.Eye).Edges.size(), 15U);
}

// Where the sight line from the eye to p meets a triangle before p, found
// in space over every triangle: Clear when one hides p by a margin, Open
// when none comes near, Unsure otherwise (p near a triangle's side or in
// its plane), which the checks leave alone.
enum class TSight { Open, Clear, Unsure };

TSight SightTo(const TDraw3D& view, const TLineScene& scene, TPoint3D p, const std::array<int, 2>& edge) {
  constexpr double Margin = 1e-6;
  TSight sight = TSight::Open;
  for (const auto& triangle : scene.Triangles) {
    const auto has = [&triangle](int k) { return triangle[0] == k || triangle[1] == k || triangle[2] == k; };
    if (has(edge[0]) && has(edge[1])) continue;
    const TPoint3D a = scene.Points[static_cast<std::size_t>(triangle[0])];
    const TPoint3D b = scene.Points[static_cast<std::size_t>(triangle[1])];
    const TPoint3D c = scene.Points[static_cast<std::size_t>(triangle[2])];
    const TPoint3D ray{p.x - view.Eye.x, p.y - view.Eye.y, p.z - view.Eye.z};
    const TPoint3D ab{b.x - a.x, b.y - a.y, b.z - a.z};
    const TPoint3D ac{c.x - a.x, c.y - a.y, c.z - a.z};
    const auto cross = [](TPoint3D u, TPoint3D v) {
      return TPoint3D{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    };
    const auto dot = [](TPoint3D u, TPoint3D v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    const TPoint3D h = cross(ray, ac);
    const double det = dot(ab, h);
    if (std::fabs(det) < 1e-300) continue;
    const TPoint3D fromA{view.Eye.x - a.x, view.Eye.y - a.y, view.Eye.z - a.z};
    const double u = dot(fromA, h) / det;
    const TPoint3D q = cross(fromA, ab);
    const double v = dot(ray, q) / det;
    const double t = dot(ac, q) / det;
    const bool inside = u > Margin && v > Margin && u + v < 1 - Margin;
    const bool near = u > -Margin && v > -Margin && u + v < 1 + Margin;
    if (inside && t > 0 && t < 1 - Margin) return TSight::Clear;
    if (near && t > 0 && t < 1 + Margin) sight = TSight::Unsure;
  }
  return sight;
}

// The point of the edge a-b whose image is the picture point (x, y) on the
// edge's image, found by halving along the edge in space.
TPoint3D PointAt(const TDraw3D& view, TPoint3D a, TPoint3D b, double x, double y) {
  double ax = 0, ay = 0, bx = 0, by = 0;
  view.ScreenCoordinates(a, ax, ay);
  view.ScreenCoordinates(b, bx, by);
  const auto along = [&](TPoint3D p) {
    double px = 0, py = 0;
    view.ScreenCoordinates(p, px, py);
    return ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  };
  const double target = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
  const auto at = [&](double k) { return TPoint3D{a.x + k * (b.x - a.x), a.y + k * (b.y - a.y), a.z + k * (b.z - a.z)}; };
  double low = 0, high = 1;
  for (int step = 0; step < 80; ++step) {
    const double middle = (low + high) / 2;
    (along(at(middle)) < target ? low : high) = middle;
  }
  return at((low + high) / 2);
}

double DistanceToPiece(double x, double y, const TLinePiece& piece) {
  const double dx = piece.X1 - piece.X0;
  const double dy = piece.Y1 - piece.Y0;
  const double k = std::clamp(((x - piece.X0) * dx + (y - piece.Y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (piece.X0 + k * dx), y - (piece.Y0 + k * dy));
}

struct TSurfaceCase {
  std::string Name;
  TSurfaceFunction Surface;
  double R1, R2;
  int SegmR;
  double S1, S2;
  int SegmS;
};

// Every drawn piece's middle is in sight, and every point of an edge in
// sight is drawn, by a search over all triangles in space.
void ExpectExactlyTheEdgesInSight(const TLineScene& scene, const TDraw3D& view) {
  const std::vector<TLinePiece> pieces = VisiblePieces(scene, view);
  std::vector<std::vector<TLinePiece>> piecesOf(scene.Edges.size());
  for (const TLinePiece& piece : pieces) piecesOf[static_cast<std::size_t>(piece.Edge)].push_back(piece);

  int hiddenMiddles = 0;
  for (const TLinePiece& piece : pieces) {
    const auto& edge = scene.Edges[static_cast<std::size_t>(piece.Edge)];
    const TPoint3D middle = PointAt(view, scene.Points[static_cast<std::size_t>(edge[0])],
                                    scene.Points[static_cast<std::size_t>(edge[1])], (piece.X0 + piece.X1) / 2,
                                    (piece.Y0 + piece.Y1) / 2);
    if (SightTo(view, scene, middle, edge) == TSight::Clear) ++hiddenMiddles;
  }
  EXPECT_EQ(hiddenMiddles, 0);

  int inSight = 0;
  int hidden = 0;
  int missed = 0;
  for (std::size_t e = 0; e < scene.Edges.size(); ++e) {
    const TPoint3D a = scene.Points[static_cast<std::size_t>(scene.Edges[e][0])];
    const TPoint3D b = scene.Points[static_cast<std::size_t>(scene.Edges[e][1])];
    for (int k = 1; k < 8; ++k) {
      const double share = k / 8.0 + 0.0123;
      const TPoint3D p{a.x + share * (b.x - a.x), a.y + share * (b.y - a.y), a.z + share * (b.z - a.z)};
      const TSight sight = SightTo(view, scene, p, scene.Edges[e]);
      if (sight == TSight::Clear) ++hidden;
      if (sight != TSight::Open) continue;
      ++inSight;
      double x = 0, y = 0;
      view.ScreenCoordinates(p, x, y);
      const bool drawn = std::any_of(piecesOf[e].begin(), piecesOf[e].end(),
                                     [&](const TLinePiece& piece) { return DistanceToPiece(x, y, piece) < 1e-6; });
      if (!drawn) ++missed;
    }
  }
  EXPECT_EQ(missed, 0);
  // The surfaces both show and hide a good share of their edges.
  EXPECT_GT(inSight, 500);
  EXPECT_GT(hidden, 100);
}

TEST(LineDrawing, DrawsExactlyTheEdgesInSight) {
  const TDraw3D view = DefaultView();
  const TSurfaceCase cases[] = {
      {"the default torus", Torus, 0, 6.28, 24, 3.14, 6.28, 12},
      {"a whole torus, its inside behind its outside", Torus, 0, 6.28, 20, 0, 6.28, 14},
      {"a band with a half twist", Moebius, 0, 6.2831853, 40, -1.5, 1.5, 4},
  };
  for (const TSurfaceCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSurfaceGrid grid = GridOf(c.Surface, c.R1, c.R2, c.SegmR, c.S1, c.S2, c.SegmS);
    ExpectExactlyTheEdgesInSight(GridLineScene(grid, view.Eye), view);
  }
}

// A torus linked with another, turned a quarter about the x axis and moved
// by its radius along it.
TPoint3D LinkedTorus(double r, double s) {
  const TPoint3D p = Torus(r, s);
  return {p.x + 4, p.z, p.y};
}

TPoint3D TiltedPlane(double r, double s) { return {r, s, 0.4 * r - 0.3 * s}; }

// The triangles and edges of a scene by the coordinates of their points,
// in the scene's order.
struct TSceneShapes {
  std::vector<std::vector<double>> Triangles;
  std::vector<std::vector<double>> Edges;
  bool operator==(const TSceneShapes&) const = default;
};

template <std::size_t Corners>
std::vector<double> Coordinates(const TLineScene& scene, const std::array<int, Corners>& shape) {
  std::vector<double> coordinates;
  for (const int point : shape) {
    const TPoint3D p = scene.Points[static_cast<std::size_t>(point)];
    coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
  }
  return coordinates;
}

TSceneShapes ShapesOf(const TLineScene& scene) {
  TSceneShapes shapes;
  for (const auto& triangle : scene.Triangles) shapes.Triangles.push_back(Coordinates(scene, triangle));
  for (const auto& edge : scene.Edges) shapes.Edges.push_back(Coordinates(scene, edge));
  return shapes;
}

// Several surfaces drawn together: each one's edges are hidden by its own
// triangles and by the others', and the scene is the surfaces' scenes side
// by side.
TEST(LineDrawing, DrawsExactlyTheEdgesInSightOfSeveralSurfaces) {
  // From farther off, over a wider window: the edges beside the picture
  // are not drawn.
  TDraw3D view;
  view.SetImageSize(500, 500);
  view.SetWindow(-10, 10, -9, 11);
  view.SetView(30, 25, 30);
  struct TScene {
    const char* Name;
    std::vector<TSurfaceGrid> Grids;
  };
  const TScene scenes[] = {
      {"two linked tori",
       {GridOf(Torus, 0, 6.28, 20, 0, 6.28, 10), GridOf(LinkedTorus, 0, 6.28, 20, 0, 6.28, 10)}},
      {"a torus through a plane", {GridOf(TiltedPlane, -6, 6, 9, -6, 6, 9), GridOf(Torus, 0, 6.28, 20, 0, 6.28, 10)}},
  };
  for (const TScene& scene : scenes) {
    SCOPED_TRACE(scene.Name);
    const TLineScene together = GridsLineScene(scene.Grids, view.Eye);
    TSceneShapes alone;
    for (const TSurfaceGrid& grid : scene.Grids) {
      const TSceneShapes shapes = ShapesOf(GridLineScene(grid, view.Eye));
      alone.Triangles.insert(alone.Triangles.end(), shapes.Triangles.begin(), shapes.Triangles.end());
      alone.Edges.insert(alone.Edges.end(), shapes.Edges.begin(), shapes.Edges.end());
    }
    EXPECT_TRUE(ShapesOf(together) == alone);
    ExpectExactlyTheEdgesInSight(together, view);
  }
}

}  // namespace
