#include "render/SurfaceMesh.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

using TTriangle = std::array<TMeshCorner, 3>;

// The two triangles of every cell whose corners all hold a surface point, in
// terms of grid indices (vertex and texture coordinate alike).
std::vector<TTriangle> CellTriangles(const TSurfaceGrid& grid) {
  std::vector<TTriangle> triangles;
  const auto add = [&](int a, int b, int c) {
    for (const int corner : {a, b, c})
      if (!grid.Points[static_cast<std::size_t>(corner)].Valid) return;
    triangles.push_back({TMeshCorner{a, a}, TMeshCorner{b, b}, TMeshCorner{c, c}});
  };
  for (std::size_t row = 0; row + 2 < grid.RowStarts.size(); ++row) {
    const int start0 = grid.RowStarts[row];
    const int start1 = grid.RowStarts[row + 1];
    // Rows hold the same number of points unless rounding ended one a point
    // early; cells reach only as far as both rows do.
    const int columns = std::min(start1 - start0, grid.RowStarts[row + 2] - start1);
    for (int j = 0; j + 1 < columns; ++j) {
      const int corner0 = start0 + j;
      const int corner1 = start0 + j + 1;
      const int corner2 = start1 + j + 1;
      const int corner3 = start1 + j;
      add(corner0, corner1, corner2);
      add(corner2, corner3, corner0);
    }
  }
  return triangles;
}

std::uint64_t EdgeKey(int a, int b) {
  const auto low = static_cast<std::uint32_t>(std::min(a, b));
  const auto high = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

// The points of the mesh before welding, with the triangles over them.
struct TRawMesh {
  std::vector<TPoint3D> Points;
  std::vector<bool> Valid;
  std::vector<TTriangle> Triangles;
  std::size_t FirstSheetTriangles = 0;
  int SheetOffset = 0;  // raw index of a point's partner on the second sheet
};

// The surface's points that hold a value, and for each grid point the grid
// point it welds to (-1 where a formula failed).
std::vector<int> SurfaceWelds(const TSurfaceGrid& grid, double tolerance) {
  std::vector<int> gridOf;
  std::vector<TPoint3D> points;
  for (std::size_t i = 0; i < grid.Points.size(); ++i) {
    if (!grid.Points[i].Valid) continue;
    gridOf.push_back(static_cast<int>(i));
    points.push_back(grid.Points[i].Point);
  }
  const std::vector<int> targets = WeldTargets(points, tolerance);
  std::vector<int> weldOf(grid.Points.size(), -1);
  for (std::size_t k = 0; k < points.size(); ++k)
    weldOf[static_cast<std::size_t>(gridOf[k])] = gridOf[static_cast<std::size_t>(targets[k])];
  return weldOf;
}

// The direction each grid point's sheets are offset in. Where points weld,
// all take the triangles around the welded point, so that the sheets of a
// closed surface meet at its seam. Each triangle counts on the side of the
// point's own triangles: across the seam of a one-sided surface (a Möbius
// strip) the triangles go round the other way, and the two sides of the
// seam get opposite normals, so that one sheet runs on into the other.
std::vector<TPoint3D> OffsetNormals(const TSurfaceGrid& grid, const std::vector<TTriangle>& triangles,
                                    const std::vector<int>& weldOf) {
  const std::size_t count = grid.Points.size();
  std::vector<TPoint3D> pointsOfGrid(count);
  for (std::size_t i = 0; i < count; ++i) pointsOfGrid[i] = grid.Points[i].Point;
  const std::vector<TPoint3D> own = VertexNormals(pointsOfGrid, triangles);

  // The triangles around each welded point, as lists in one array.
  std::vector<int> first(count + 1, 0);
  for (const TTriangle& triangle : triangles)
    for (const TMeshCorner& corner : triangle) ++first[static_cast<std::size_t>(weldOf[static_cast<std::size_t>(corner.Vertex)]) + 1];
  for (std::size_t i = 0; i < count; ++i) first[i + 1] += first[i];
  std::vector<int> around(static_cast<std::size_t>(first[count]));
  std::vector<int> filled(first.begin(), first.end() - 1);
  std::vector<TPoint3D> weighted(triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const TPoint3D a = pointsOfGrid[static_cast<std::size_t>(triangles[t][0].Vertex)];
    const TPoint3D b = pointsOfGrid[static_cast<std::size_t>(triangles[t][1].Vertex)];
    const TPoint3D c = pointsOfGrid[static_cast<std::size_t>(triangles[t][2].Vertex)];
    // Weighted by area, as the vertex normals are.
    weighted[t] = AreaNormal(a, b, c);
    for (const TMeshCorner& corner : triangles[t])
      around[static_cast<std::size_t>(filled[static_cast<std::size_t>(weldOf[static_cast<std::size_t>(corner.Vertex)])]++)] =
          static_cast<int>(t);
  }

  std::vector<TPoint3D> normals(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (weldOf[i] < 0) continue;
    const auto w = static_cast<std::size_t>(weldOf[i]);
    TPoint3D sum;
    for (int k = first[w]; k < first[w + 1]; ++k) {
      const TPoint3D n = weighted[static_cast<std::size_t>(around[static_cast<std::size_t>(k)])];
      const double side = n.x * own[i].x + n.y * own[i].y + n.z * own[i].z < 0 ? -1.0 : 1.0;
      sum = {sum.x + side * n.x, sum.y + side * n.y, sum.z + side * n.z};
    }
    normals[i] = UnitVector(sum);
  }
  return normals;
}

TRawMesh RawMesh(const TSurfaceGrid& grid, double thickness, double tolerance) {
  TRawMesh raw;
  const std::size_t count = grid.Points.size();
  raw.Triangles = CellTriangles(grid);
  raw.FirstSheetTriangles = raw.Triangles.size();
  for (const TGridPoint& point : grid.Points) {
    raw.Points.push_back(point.Point);
    raw.Valid.push_back(point.Valid);
  }
  if (!(thickness > 0)) return raw;

  const std::vector<TPoint3D> normals = OffsetNormals(grid, raw.Triangles, SurfaceWelds(grid, tolerance));
  const double half = thickness / 2;
  raw.SheetOffset = static_cast<int>(count);
  raw.Points.resize(2 * count);
  raw.Valid.resize(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    const TPoint3D p = grid.Points[i].Point;
    const TPoint3D n = normals[i];
    raw.Points[i] = {p.x + half * n.x, p.y + half * n.y, p.z + half * n.z};
    raw.Points[count + i] = {p.x - half * n.x, p.y - half * n.y, p.z - half * n.z};
    raw.Valid[count + i] = grid.Points[i].Valid;
  }
  for (std::size_t t = 0; t < raw.FirstSheetTriangles; ++t) {
    TTriangle back = raw.Triangles[t];
    for (TMeshCorner& corner : back) corner.Vertex += raw.SheetOffset;
    raw.Triangles.push_back({back[0], back[2], back[1]});
  }
  return raw;
}

// Adds the triangle over raw points with welded vertices, unless welding
// collapsed it.
void AddTriangle(TMesh& mesh, const std::vector<int>& vertexOf, TTriangle triangle) {
  for (TMeshCorner& corner : triangle) corner.Vertex = vertexOf[static_cast<std::size_t>(corner.Vertex)];
  if (triangle[0].Vertex == triangle[1].Vertex || triangle[1].Vertex == triangle[2].Vertex ||
      triangle[2].Vertex == triangle[0].Vertex)
    return;
  mesh.Triangles.push_back(triangle);
}

// Walls along the open edges of the first sheet, each a quadrilateral of two
// triangles down to the same edge of the second sheet, turned so that the
// solid's triangles all go round its outside alike.
void AddWalls(TMesh& mesh, const TRawMesh& raw, const std::vector<int>& vertexOf,
              const std::vector<TTriangle>& firstSheet) {
  std::unordered_map<std::uint64_t, int> edgeUses;
  edgeUses.reserve(mesh.Triangles.size() * 2);
  for (const TTriangle& triangle : mesh.Triangles)
    for (std::size_t k = 0; k < 3; ++k) ++edgeUses[EdgeKey(triangle[k].Vertex, triangle[(k + 1) % 3].Vertex)];
  for (const TTriangle& triangle : firstSheet) {
    for (std::size_t k = 0; k < 3; ++k) {
      const TMeshCorner a = triangle[k];
      const TMeshCorner b = triangle[(k + 1) % 3];
      const int vertexA = vertexOf[static_cast<std::size_t>(a.Vertex)];
      const int vertexB = vertexOf[static_cast<std::size_t>(b.Vertex)];
      if (vertexA == vertexB || edgeUses[EdgeKey(vertexA, vertexB)] != 1) continue;
      const TMeshCorner backA{a.Vertex + raw.SheetOffset, a.TexCoord};
      const TMeshCorner backB{b.Vertex + raw.SheetOffset, b.TexCoord};
      AddTriangle(mesh, vertexOf, {b, a, backA});
      AddTriangle(mesh, vertexOf, {b, backA, backB});
    }
  }
}

}  // namespace

TMesh SurfaceMesh(const TSurfaceGrid& grid, double thickness) {
  TMesh mesh;
  for (const TGridPoint& point : grid.Points) mesh.TexCoords.push_back({point.R, point.S});
  // The tolerance is a share of the surface's own extent, the sheets left
  // aside.
  std::vector<TPoint3D> surface;
  for (const TGridPoint& point : grid.Points)
    if (point.Valid) surface.push_back(point.Point);
  const double tolerance = WeldShare * Extent(surface);
  const TRawMesh raw = RawMesh(grid, thickness, tolerance);

  std::vector<int> rawOf;
  std::vector<TPoint3D> points;
  for (std::size_t i = 0; i < raw.Points.size(); ++i) {
    if (!raw.Valid[i]) continue;
    rawOf.push_back(static_cast<int>(i));
    points.push_back(raw.Points[i]);
  }
  const std::vector<int> targets = WeldTargets(points, tolerance);

  // Vertices are numbered in the order of their first point.
  std::vector<int> vertexOf(raw.Points.size(), -1);
  std::vector<int> vertexOfPoint(points.size(), -1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto target = static_cast<std::size_t>(targets[i]);
    if (vertexOfPoint[target] < 0) {
      vertexOfPoint[target] = static_cast<int>(mesh.Vertices.size());
      mesh.Vertices.push_back(points[target]);
    }
    vertexOf[static_cast<std::size_t>(rawOf[i])] = vertexOfPoint[target];
  }

  std::vector<TTriangle> firstSheet;
  for (std::size_t t = 0; t < raw.Triangles.size(); ++t) {
    const std::size_t before = mesh.Triangles.size();
    AddTriangle(mesh, vertexOf, raw.Triangles[t]);
    if (t < raw.FirstSheetTriangles && mesh.Triangles.size() > before) firstSheet.push_back(raw.Triangles[t]);
  }
  if (thickness > 0) AddWalls(mesh, raw, vertexOf, firstSheet);
  mesh.Normals = VertexNormals(mesh.Vertices, mesh.Triangles);
  return mesh;
}
