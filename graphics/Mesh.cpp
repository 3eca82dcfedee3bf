// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Plain arithmetic rather than the checked algebra of the runs: a mesh is
// built after the run, and a normal too large to hold has no direction, so
// it counts as none instead of faulting.
TPoint3D Minus(TPoint3D a, TPoint3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

TPoint3D CrossOf(TPoint3D a, TPoint3D b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A cell of the welding grid: points closer than the tolerance lie in the
// same cell or in neighbouring ones.
struct TCellKey {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::int64_t Z = 0;
  bool operator==(const TCellKey&) const = default;
};

struct TCellKeyHash {
  std::size_t operator()(const TCellKey& key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key.X) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(key.Y) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(key.Z) + 0x94D049BB133111EBULL + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

std::int64_t CellIndex(double value, double low, double cellSize) {
  // The tolerance is a fixed share of the extent, so the indices stay small;
  // the clamp only guards a caller's tolerance far below that.
  const double index = std::floor((value - low) / cellSize);
  return static_cast<std::int64_t>(std::clamp(index, -1e15, 1e15));
}

bool Near(TPoint3D a, TPoint3D b, double tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace

TPoint3D UnitVector(TPoint3D v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 0) || !std::isfinite(length)) return {};
  return {v.x / length, v.y / length, v.z / length};
}

TPoint3D AreaNormal(TPoint3D a, TPoint3D b, TPoint3D c) { return CrossOf(Minus(b, a), Minus(c, a)); }

TPoint3D TriangleNormal(TPoint3D a, TPoint3D b, TPoint3D c) { return UnitVector(AreaNormal(a, b, c)); }

double Extent(const std::vector<TPoint3D>& points) {
  if (points.empty()) return 0.0;
  TPoint3D low = points.front();
  TPoint3D high = points.front();
  for (const TPoint3D& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return std::max({high.x - low.x, high.y - low.y, high.z - low.z});
}

std::vector<int> WeldTargets(const std::vector<TPoint3D>& points, double tolerance) {
  std::vector<int> targets(points.size());
  if (points.empty()) return targets;
  TPoint3D low = points.front();
  for (const TPoint3D& p : points) low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  // Cells far wider than the tolerance: a point's tolerance box then almost
  // always lies in one cell, and only points near a cell's border look into
  // a second one.
  const double cellSize = tolerance > 0 ? tolerance * 1024 : 1.0;

  // The points of each cell as a chain: `last` holds the latest point put in
  // the cell, `previous` each point's predecessor there.
  std::unordered_map<TCellKey, int, TCellKeyHash> last;
  last.reserve(points.size());
  std::vector<int> previous(points.size(), -1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TPoint3D p = points[i];
    int earliest = -1;
    const std::int64_t x0 = CellIndex(p.x - tolerance, low.x, cellSize);
    const std::int64_t x1 = CellIndex(p.x + tolerance, low.x, cellSize);
    const std::int64_t y0 = CellIndex(p.y - tolerance, low.y, cellSize);
    const std::int64_t y1 = CellIndex(p.y + tolerance, low.y, cellSize);
    const std::int64_t z0 = CellIndex(p.z - tolerance, low.z, cellSize);
    const std::int64_t z1 = CellIndex(p.z + tolerance, low.z, cellSize);
    for (std::int64_t x = x0; x <= x1; ++x)
      for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t z = z0; z <= z1; ++z) {
          const auto found = last.find({x, y, z});
          if (found == last.end()) continue;
          for (int j = found->second; j >= 0; j = previous[static_cast<std::size_t>(j)])
            if ((earliest < 0 || j < earliest) && Near(points[static_cast<std::size_t>(j)], p, tolerance))
              earliest = j;
        }
    targets[i] = earliest < 0 ? static_cast<int>(i) : targets[static_cast<std::size_t>(earliest)];
    const TCellKey own{CellIndex(p.x, low.x, cellSize), CellIndex(p.y, low.y, cellSize),
                       CellIndex(p.z, low.z, cellSize)};
    auto [slot, inserted] = last.try_emplace(own, static_cast<int>(i));
    if (!inserted) {
      previous[i] = slot->second;
      slot->second = static_cast<int>(i);
    }
  }
  return targets;
}

std::vector<TPoint3D> VertexNormals(const std::vector<TPoint3D>& vertices,
                                    const std::vector<std::array<TMeshCorner, 3>>& triangles) {
  std::vector<TPoint3D> sums(vertices.size());
  for (const auto& triangle : triangles) {
    const TPoint3D a = vertices[static_cast<std::size_t>(triangle[0].Vertex)];
    const TPoint3D b = vertices[static_cast<std::size_t>(triangle[1].Vertex)];
    const TPoint3D c = vertices[static_cast<std::size_t>(triangle[2].Vertex)];
    // The cross product's length is twice the area: the weight comes free.
    const TPoint3D weighted = AreaNormal(a, b, c);
    for (const TMeshCorner& corner : triangle) {
      TPoint3D& sum = sums[static_cast<std::size_t>(corner.Vertex)];
      sum = {sum.x + weighted.x, sum.y + weighted.y, sum.z + weighted.z};
    }
  }
  for (TPoint3D& sum : sums) sum = UnitVector(sum);
  return sums;
}
