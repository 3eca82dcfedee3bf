// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "graphics/Point3D.h"

// Checks on the triangles of a mesh given as vertex indices, shared by the
// mesh tests of the runs and those of the files read back. They are written
// plainly, on ordered maps, apart from the program's own mesh check, so that
// each can be held against the other.

using TIndexTriangle = std::array<int, 3>;

// How often each directed edge (a, b) occurs as a triangle goes round.
inline std::map<std::pair<int, int>, int> DirectedEdges(const std::vector<TIndexTriangle>& triangles) {
  std::map<std::pair<int, int>, int> edges;
  for (const TIndexTriangle& t : triangles)
    for (std::size_t k = 0; k < 3; ++k) ++edges[{t[k], t[(k + 1) % 3]}];
  return edges;
}

// Edges that do not close the mesh: an edge of a closed mesh whose triangles
// all go round its outside alike lies in exactly two triangles, which pass
// it in opposite directions. Counts every directed edge that occurs other
// than once, or without its reverse.
inline long long OpenEdges(const std::vector<TIndexTriangle>& triangles) {
  const auto edges = DirectedEdges(triangles);
  long long open = 0;
  for (const auto& [edge, uses] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    if (uses != 1 || reverse == edges.end() || reverse->second != 1) ++open;
  }
  return open;
}

// The shape of a mesh by its edges, each edge counted once whichever way
// its triangles pass it.
struct TTopology {
  long long Boundary = 0;     // in one triangle
  long long NonManifold = 0;  // in more than two
  long long Opposed = 0;      // in two that pass it the same way
  bool Orientable = true;     // some triangles turned round, none opposed
  bool Closed() const { return Boundary == 0; }
  bool Manifold() const { return NonManifold == 0; }
};

inline TTopology Topology(const std::vector<TIndexTriangle>& triangles) {
  // Each edge, lower vertex first, with the triangles that pass it and
  // whether each goes from the lower vertex to the higher.
  std::map<std::pair<int, int>, std::vector<std::pair<int, bool>>> passes;
  for (std::size_t t = 0; t < triangles.size(); ++t)
    for (std::size_t k = 0; k < 3; ++k) {
      const int a = triangles[t][k];
      const int b = triangles[t][(k + 1) % 3];
      passes[{std::min(a, b), std::max(a, b)}].push_back({static_cast<int>(t), a < b});
    }
  TTopology topology;
  // Each triangle's side (0 or 1) once reached; neighbours across an edge
  // passed the same way must lie on different sides.
  std::vector<std::vector<std::pair<int, int>>> neighbours(triangles.size());
  for (const auto& [edge, uses] : passes) {
    if (uses.size() == 1) ++topology.Boundary;
    if (uses.size() > 2) ++topology.NonManifold;
    if (uses.size() != 2) continue;
    const int differ = uses[0].second == uses[1].second ? 1 : 0;
    topology.Opposed += differ;
    neighbours[static_cast<std::size_t>(uses[0].first)].push_back({uses[1].first, differ});
    neighbours[static_cast<std::size_t>(uses[1].first)].push_back({uses[0].first, differ});
  }
  std::vector<int> side(triangles.size(), -1);
  for (std::size_t start = 0; start < triangles.size(); ++start) {
    if (side[start] >= 0) continue;
    side[start] = 0;
    std::vector<int> queue{static_cast<int>(start)};
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const auto t = static_cast<std::size_t>(queue[i]);
      for (const auto& [other, differ] : neighbours[t]) {
        int& otherSide = side[static_cast<std::size_t>(other)];
        if (otherSide < 0) {
          otherSide = side[t] ^ differ;
          queue.push_back(other);
        } else if (otherSide != (side[t] ^ differ)) {
          topology.Orientable = false;
        }
      }
    }
  }
  return topology;
}

// The volume the triangles enclose, positive when they go round its
// outside counter-clockwise.
inline double SignedVolume(const std::vector<TPoint3D>& vertices, const std::vector<TIndexTriangle>& triangles) {
  double six = 0;
  for (const TIndexTriangle& t : triangles) {
    const TPoint3D a = vertices[static_cast<std::size_t>(t[0])];
    const TPoint3D b = vertices[static_cast<std::size_t>(t[1])];
    const TPoint3D c = vertices[static_cast<std::size_t>(t[2])];
    six += a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) + a.z * (b.x * c.y - b.y * c.x);
  }
  return six / 6;
}
