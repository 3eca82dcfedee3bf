// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LineScene.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "graphics/Facing.h"

namespace {

// Calls visit(corner0, corner1, corner2, corner3) with the point numbers of
// every cell of the grid (ForEachGridCell) whose corners are all valid.
template <typename TVisit>
void ForEachCell(const TSurfaceGrid& grid, TVisit&& visit) {
  const auto valid = [&grid](int point) { return grid.Points[static_cast<std::size_t>(point)].Valid; };
  ForEachGridCell(grid, [&](int corner0, int corner1, int corner2, int corner3) {
    if (valid(corner0) && valid(corner1) && valid(corner2) && valid(corner3))
      visit(corner0, corner1, corner2, corner3);
  });
}

}  // namespace

long long DrawnCells(const TSurfaceGrid& grid) {
  long long cells = 0;
  ForEachCell(grid, [&cells](int, int, int, int) { ++cells; });
  return cells;
}

TLineScene GridLineScene(const TSurfaceGrid& grid, TPoint3D eye) {
  TLineScene scene;
  scene.Points.reserve(grid.Points.size());
  for (const TGridPoint& point : grid.Points) scene.Points.push_back(point.Point);

  // An edge along s starts at its point with the lower number, as does an
  // edge along r; each point starts at most one of each, so a flag per
  // point and direction lists every edge once.
  std::vector<bool> alongS(grid.Points.size(), false);
  std::vector<bool> alongR(grid.Points.size(), false);
  const auto addEdge = [&scene](std::vector<bool>& listed, int from, int to) {
    if (listed[static_cast<std::size_t>(from)]) return;
    listed[static_cast<std::size_t>(from)] = true;
    scene.Edges.push_back({from, to});
  };
  ForEachCell(grid, [&](int corner0, int corner1, int corner2, int corner3) {
    const auto point = [&grid](int number) { return grid.Points[static_cast<std::size_t>(number)].Point; };
    scene.Triangles.push_back({corner0, corner1, corner2});
    scene.Triangles.push_back({corner2, corner3, corner0});
    addEdge(alongS, corner0, corner1);
    addEdge(alongR, corner1, corner2);
    addEdge(alongS, corner3, corner2);
    addEdge(alongR, corner0, corner3);
    if (FacesEye(eye, point(corner0), point(corner1), point(corner2)) !=
        FacesEye(eye, point(corner2), point(corner3), point(corner0)))
      scene.Edges.push_back({corner0, corner2});
  });
  return scene;
}

void DrawPiece(TDraw3D& view, const TLinePiece& piece, TColour colour) {
  // A piece with an end beyond 32-bit pixels lies far off the picture,
  // which drops a line with an end outside it anyway.
  constexpr double Reach = 2147483647.0;
  if (!(std::fabs(piece.X0) < Reach && std::fabs(piece.Y0) < Reach && std::fabs(piece.X1) < Reach &&
        std::fabs(piece.Y1) < Reach))
    return;
  const TPixelPoint p{static_cast<std::int32_t>(std::lrint(piece.X0)), static_cast<std::int32_t>(std::lrint(piece.Y0))};
  const TPixelPoint q{static_cast<std::int32_t>(std::lrint(piece.X1)), static_cast<std::int32_t>(std::lrint(piece.Y1))};
  view.DrawLine(p, q, colour, {static_cast<float>(piece.X0), static_cast<float>(piece.Y0)},
                {static_cast<float>(piece.X1), static_cast<float>(piece.Y1)});
}

TLineScene GridsLineScene(const std::vector<TSurfaceGrid>& grids, TPoint3D eye) {
  TLineScene scene;
  for (const TSurfaceGrid& grid : grids) {
    const TLineScene part = GridLineScene(grid, eye);
    const int offset = static_cast<int>(scene.Points.size());
    scene.Points.insert(scene.Points.end(), part.Points.begin(), part.Points.end());
    for (const std::array<int, 3>& triangle : part.Triangles)
      scene.Triangles.push_back({triangle[0] + offset, triangle[1] + offset, triangle[2] + offset});
    for (const std::array<int, 2>& edge : part.Edges) scene.Edges.push_back({edge[0] + offset, edge[1] + offset});
  }
  return scene;
}
