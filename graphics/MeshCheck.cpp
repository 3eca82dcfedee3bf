// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/MeshCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/NumberText.h"

namespace {

// One pass of a triangle over an edge, the edge named by its vertices, the
// lower first.
struct TEdgePass {
  std::uint64_t Edge = 0;
  int Triangle = 0;
  int Side = 0;  // from corner Side to the next
  bool Forward = false;  // the triangle goes from the lower vertex to the higher
};

// Every pass of every triangle over its edges, those of one edge together.
std::vector<TEdgePass> EdgePasses(const TMeshTriangles& triangles) {
  std::vector<TEdgePass> passes;
  passes.reserve(3 * triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const int a = triangles[t][k].Vertex;
      const int b = triangles[t][(k + 1) % 3].Vertex;
      const auto low = static_cast<std::uint32_t>(std::min(a, b));
      const auto high = static_cast<std::uint32_t>(std::max(a, b));
      const std::uint64_t edge = (static_cast<std::uint64_t>(low) << 32) | high;
      passes.push_back({edge, static_cast<int>(t), static_cast<int>(k), a < b});
    }
  }
  // Within an edge, in the order of the triangles, so that walls and
  // counts come out the same on every machine.
  std::sort(passes.begin(), passes.end(), [](const TEdgePass& p, const TEdgePass& q) {
    return p.Edge != q.Edge ? p.Edge < q.Edge : p.Triangle != q.Triangle ? p.Triangle < q.Triangle : p.Side < q.Side;
  });
  return passes;
}

// Calls visitEdge(first, count) for each edge's run of passes.
template <typename TVisit>
void ForEachEdge(const std::vector<TEdgePass>& passes, TVisit&& visitEdge) {
  for (std::size_t first = 0; first < passes.size();) {
    std::size_t end = first + 1;
    while (end < passes.size() && passes[end].Edge == passes[first].Edge) ++end;
    visitEdge(first, end - first);
    first = end;
  }
}

// The triangle across each side of a triangle, where the side's edge lies
// in exactly two triangles, and whether the two pass it the same way, so
// that one must turn if the other does not.
struct TNeighbour {
  int Triangle = -1;
  bool Opposed = false;
};
using TNeighbours = std::vector<std::array<TNeighbour, 3>>;

TNeighbours Neighbours(const std::vector<TEdgePass>& passes, std::size_t triangles) {
  TNeighbours neighbours(triangles);
  ForEachEdge(passes, [&](std::size_t first, std::size_t count) {
    if (count != 2) return;
    const TEdgePass& p = passes[first];
    const TEdgePass& q = passes[first + 1];
    const bool opposed = p.Forward == q.Forward;
    neighbours[static_cast<std::size_t>(p.Triangle)][static_cast<std::size_t>(p.Side)] = {q.Triangle, opposed};
    neighbours[static_cast<std::size_t>(q.Triangle)][static_cast<std::size_t>(q.Side)] = {p.Triangle, opposed};
  });
  return neighbours;
}

// Spreads turns from each part's first triangle; a triangle reached two
// ways that disagree closes a one-sided loop.
std::optional<std::vector<bool>> TurnsOf(const TNeighbours& neighbours) {
  std::vector<signed char> turn(neighbours.size(), -1);
  std::vector<int> pending;
  for (std::size_t start = 0; start < neighbours.size(); ++start) {
    if (turn[start] >= 0) continue;
    turn[start] = 0;
    pending.push_back(static_cast<int>(start));
    while (!pending.empty()) {
      const auto t = static_cast<std::size_t>(pending.back());
      pending.pop_back();
      for (const TNeighbour& n : neighbours[t]) {
        if (n.Triangle < 0) continue;
        const auto wanted = static_cast<signed char>(turn[t] ^ (n.Opposed ? 1 : 0));
        signed char& other = turn[static_cast<std::size_t>(n.Triangle)];
        if (other < 0) {
          other = wanted;
          pending.push_back(n.Triangle);
        } else if (other != wanted) {
          return std::nullopt;
        }
      }
    }
  }
  std::vector<bool> turns(neighbours.size());
  for (std::size_t t = 0; t < neighbours.size(); ++t) turns[t] = turn[t] == 1;
  return turns;
}

// Six times the signed volume under the triangles, measured from the first
// vertex so that a shape far from the origin keeps its digits.
double SignedVolume(const std::vector<TPoint3D>& vertices, const TMeshTriangles& triangles) {
  if (vertices.empty()) return 0.0;
  const TPoint3D origin = vertices.front();
  const auto at = [&](const TMeshCorner& corner) {
    const TPoint3D p = vertices[static_cast<std::size_t>(corner.Vertex)];
    return TPoint3D{p.x - origin.x, p.y - origin.y, p.z - origin.z};
  };
  double six = 0.0;
  for (const auto& triangle : triangles) {
    const TPoint3D a = at(triangle[0]);
    const TPoint3D b = at(triangle[1]);
    const TPoint3D c = at(triangle[2]);
    six += a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) + a.z * (b.x * c.y - b.y * c.x);
  }
  return six / 6;
}

std::string Counted(long long count, const char* one, const char* many) {
  return GroupedInteger(count) + " " + (count == 1 ? one : many);
}

// Four significant digits, and whole numbers grouped from a thousand on.
std::string VolumeText(double volume) {
  if (std::fabs(volume) < 1000 || !(std::fabs(volume) < 1e15)) return FormatGeneral(volume, 4);
  return GroupedInteger(std::llround(volume));
}

}  // namespace

std::optional<std::vector<bool>> ConsistentTurns(const TMeshTriangles& triangles) {
  return TurnsOf(Neighbours(EdgePasses(triangles), triangles.size()));
}

std::vector<std::array<int, 2>> OpenSides(const TMeshTriangles& triangles) {
  std::vector<std::array<int, 2>> sides;
  const std::vector<TEdgePass> passes = EdgePasses(triangles);
  ForEachEdge(passes, [&](std::size_t first, std::size_t count) {
    if (count == 1) sides.push_back({passes[first].Triangle, passes[first].Side});
  });
  std::sort(sides.begin(), sides.end());
  return sides;
}

TMeshCheck CheckMesh(const TMesh& mesh) {
  const TMeshTriangles& triangles = mesh.Triangles;
  TMeshCheck check;
  check.Triangles = static_cast<long long>(triangles.size());
  const std::vector<TEdgePass> passes = EdgePasses(triangles);
  ForEachEdge(passes, [&](std::size_t first, std::size_t count) {
    if (count == 1) ++check.BoundaryEdges;
    if (count > 2) ++check.NonManifoldEdges;
    if (count == 2 && passes[first].Forward == passes[first + 1].Forward) ++check.OpposedEdges;
  });
  check.Orientable = TurnsOf(Neighbours(passes, triangles.size())).has_value();
  check.Volume = SignedVolume(mesh.Vertices, triangles);
  return check;
}

std::string MeshCheckText(const TMeshCheck& check) {
  std::string text =
      check.Closed() ? "closed" : "open: " + Counted(check.BoundaryEdges, "boundary edge", "boundary edges");
  if (check.NonManifoldEdges > 0)
    text += ", " + Counted(check.NonManifoldEdges, "non-manifold edge", "non-manifold edges");
  if (!check.Orientable)
    text += ", not orientable";
  else if (check.OpposedEdges > 0)
    text += ", " + Counted(check.OpposedEdges, "edge", "edges") + " between triangles wound against each other";
  text += ", " + Counted(check.Triangles, "triangle", "triangles");
  // A volume beyond the double range says nothing worth printing.
  if (check.Solid() && std::isfinite(check.Volume)) text += ", volume " + VolumeText(check.Volume);
  return text;
}
