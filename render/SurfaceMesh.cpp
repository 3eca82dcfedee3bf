// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SurfaceMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/MeshCheck.h"

namespace {

using TTriangle = std::array<TMeshCorner, 3>;

// The welding tolerance: a share of the surface's extent, and of the largest
// double where the extent itself lies beyond the range.
double WeldTolerance(const TSurfaceGrid& grid) {
  std::vector<TPoint3D> surface;
  for (const TGridPoint& point : grid.Points)
    if (point.Valid) surface.push_back(point.Point);
  const double extent = Extent(surface);
  return WeldShare * (std::isfinite(extent) ? extent : std::numeric_limits<double>::max());
}

// For each grid point its vertex (-1 where a formula failed), the welded
// points made one vertex, numbered in the order of their first grid point.
std::vector<int> WeldGrid(const TSurfaceGrid& grid, std::vector<TPoint3D>& vertices) {
  std::vector<int> gridOf;
  std::vector<TPoint3D> points;
  for (std::size_t i = 0; i < grid.Points.size(); ++i) {
    if (!grid.Points[i].Valid) continue;
    gridOf.push_back(static_cast<int>(i));
    points.push_back(grid.Points[i].Point);
  }
  const std::vector<int> targets = WeldTargets(points, WeldTolerance(grid));
  std::vector<int> vertexOfPoint(points.size(), -1);
  std::vector<int> vertexOf(grid.Points.size(), -1);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const auto target = static_cast<std::size_t>(targets[k]);
    if (vertexOfPoint[target] < 0) {
      vertexOfPoint[target] = static_cast<int>(vertices.size());
      vertices.push_back(points[target]);
    }
    vertexOf[static_cast<std::size_t>(gridOf[k])] = vertexOfPoint[target];
  }
  return vertexOf;
}

// The two triangles of every cell, in terms of welded vertices and grid
// texture coordinates; those at a failed point, or collapsed by welding, go.
TMeshTriangles CellTriangles(const TSurfaceGrid& grid, const std::vector<int>& vertexOf) {
  TMeshTriangles triangles;
  const auto add = [&](int a, int b, int c) {
    TTriangle triangle{};
    for (int k = 0; k < 3; ++k) {
      const int corner = k == 0 ? a : k == 1 ? b : c;
      const int vertex = vertexOf[static_cast<std::size_t>(corner)];
      if (vertex < 0) return;
      triangle[static_cast<std::size_t>(k)] = {vertex, corner};
    }
    if (triangle[0].Vertex == triangle[1].Vertex || triangle[1].Vertex == triangle[2].Vertex ||
        triangle[2].Vertex == triangle[0].Vertex)
      return;
    triangles.push_back(triangle);
  };
  ForEachGridCell(grid, [&add](int corner0, int corner1, int corner2, int corner3) {
    add(corner0, corner1, corner2);
    add(corner2, corner3, corner0);
  });
  return triangles;
}

TTriangle Reversed(const TTriangle& triangle) { return {triangle[0], triangle[2], triangle[1]}; }

// The sheets and walls around the surface; false where a sheet leaves the
// double range.
bool MakeSolid(TMesh& mesh, double thickness) {
  const std::vector<TPoint3D> surface = mesh.Vertices;
  const TMeshTriangles triangles = mesh.Triangles;
  const std::vector<TPoint3D> normals = VertexNormals(surface, triangles);
  const int count = static_cast<int>(surface.size());
  const double half = thickness / 2;
  mesh.Vertices.resize(2 * surface.size());
  for (std::size_t i = 0; i < surface.size(); ++i) {
    const TPoint3D p = surface[i];
    const TPoint3D n = normals[i];
    mesh.Vertices[i] = {p.x + half * n.x, p.y + half * n.y, p.z + half * n.z};
    mesh.Vertices[surface.size() + i] = {p.x - half * n.x, p.y - half * n.y, p.z - half * n.z};
  }
  for (const TPoint3D& v : mesh.Vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;

  const auto behind = [count](TMeshCorner corner) { return TMeshCorner{corner.Vertex + count, corner.TexCoord}; };
  for (const TTriangle& t : triangles) mesh.Triangles.push_back(Reversed({behind(t[0]), behind(t[1]), behind(t[2])}));
  // A wall of two triangles down each open side a -> b, passing it b -> a
  // as the front sheet's neighbour must, and the back sheet's a' -> b'.
  for (const auto& [triangle, side] : OpenSides(triangles)) {
    const TTriangle& t = triangles[static_cast<std::size_t>(triangle)];
    const TMeshCorner a = t[static_cast<std::size_t>(side)];
    const TMeshCorner b = t[static_cast<std::size_t>((side + 1) % 3)];
    mesh.Triangles.push_back({b, a, behind(a)});
    mesh.Triangles.push_back({b, behind(a), behind(b)});
  }
  return true;
}

}  // namespace

std::string MeshProblemText(TMeshProblem problem) {
  switch (problem) {
  case TMeshProblem::None: break;
  case TMeshProblem::NotOrientable:
    return "the surface is one-sided (not orientable): a thickness makes no solid of it";
  case TMeshProblem::NotManifold:
    return "the surface meets itself along edges of more than two triangles: a thickness makes no solid of it";
  case TMeshProblem::BeyondRange: return "the thickness puts the solid's vertices beyond the range of numbers";
  }
  return {};
}

TMeshOutcome SurfaceMesh(const TSurfaceGrid& grid, double thickness) {
  TMeshOutcome outcome;
  TMesh& mesh = outcome.Mesh;
  for (const TGridPoint& point : grid.Points) mesh.TexCoords.push_back({point.R, point.S});
  const std::vector<int> vertexOf = WeldGrid(grid, mesh.Vertices);
  mesh.Triangles = CellTriangles(grid, vertexOf);
  if (thickness > 0) {
    // The sheets lie in front of the triangles and behind them, which needs
    // all of them wound alike; a grid's triangles are, unless a seam joins
    // them the other way round.
    const TMeshCheck check = CheckMesh(mesh);
    if (check.NonManifoldEdges > 0) return {{}, TMeshProblem::NotManifold};
    const std::optional<std::vector<bool>> turns = ConsistentTurns(mesh.Triangles);
    if (!turns) return {{}, TMeshProblem::NotOrientable};
    for (std::size_t t = 0; t < mesh.Triangles.size(); ++t)
      if ((*turns)[t]) mesh.Triangles[t] = Reversed(mesh.Triangles[t]);
    if (!MakeSolid(mesh, thickness)) return {{}, TMeshProblem::BeyondRange};
  }
  mesh.Normals = VertexNormals(mesh.Vertices, mesh.Triangles);
  return outcome;
}
