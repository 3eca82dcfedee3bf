#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

// Checks on the triangles of a mesh given as vertex indices, shared by the
// mesh tests of the runs and those of the files read back.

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
