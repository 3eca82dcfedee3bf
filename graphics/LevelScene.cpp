// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "graphics/LevelCrossing.h"

int AddLevelPieces(TLineScene& scene, const std::vector<double>& values, const std::vector<double>& levels) {
  // New edges go after every existing one, so the old edge count is the number of the first piece
  // added, and the caller finds its pieces from there on.
  const int first = static_cast<int>(scene.Edges.size());
  // The triangles are walked once, and each meets only the levels within
  // the range of its corners' values.
  std::vector<double> sorted = levels;
  // Sorting lets upper_bound skip straight to the first level above the lowest corner; such a
  // level would put every corner above it, and LevelPiece would return false anyway.
  std::sort(sorted.begin(), sorted.end());
  const std::size_t triangles = scene.Triangles.size();
  for (std::size_t t = 0; t < triangles; ++t) {
    const std::array<int, 3> corner = scene.Triangles[t];
    const double value[3] = {values[static_cast<std::size_t>(corner[0])], values[static_cast<std::size_t>(corner[1])],
                             values[static_cast<std::size_t>(corner[2])]};
    // A corner with no number or an infinite value drops the whole triangle, before any comparison
    // with a level.
    if (!(std::isfinite(value[0]) && std::isfinite(value[1]) && std::isfinite(value[2]))) continue;
    const double low = std::min({value[0], value[1], value[2]});
    const double high = std::max({value[0], value[1], value[2]});
    // A level on the highest corner counts as above every corner (LevelPiece).
    for (auto level = std::upper_bound(sorted.begin(), sorted.end(), low);
         level != sorted.end() && *level <= high; ++level) {
      // Copies taken fresh for each level; the push_back below can move the storage of Points, so
      // no reference into it is held across the loop.
      const TPoint3D a = scene.Points[static_cast<std::size_t>(corner[0])];
      const TPoint3D b = scene.Points[static_cast<std::size_t>(corner[1])];
      const TPoint3D c = scene.Points[static_cast<std::size_t>(corner[2])];
      TPoint3D from;
      TPoint3D to;
      if (!LevelPiece(a, b, c, value[0], value[1], value[2], *level, from, to)) continue;
      // Each piece gets two points of its own, so pieces of neighbouring triangles meet at equal
      // coordinates but under different point numbers.
      const int start = static_cast<int>(scene.Points.size());
      scene.Points.push_back(from);
      scene.Points.push_back(to);
      scene.Edges.push_back({start, start + 1});
    }
  }
  return first;
}
