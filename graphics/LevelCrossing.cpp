// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/LevelCrossing.h"

namespace {

// Where the level crosses the edge from p (value vp) to q (value vq), whose
// ends lie on opposite sides of it. Found from the lower-valued end, so the
// two triangles that share the edge find the same point.
TPoint3D Crossing(TPoint3D p, TPoint3D q, double vp, double vq, double level) {
  if (vq < vp) return Crossing(q, p, vq, vp, level);
  const double t = (level - vp) / (vq - vp);
  return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
}

}  // namespace

bool LevelPiece(TPoint3D a, TPoint3D b, TPoint3D c, double valueA, double valueB, double valueC, double level,
                TPoint3D& from, TPoint3D& to) {
  const bool aboveA = valueA >= level;
  const bool aboveB = valueB >= level;
  const bool aboveC = valueC >= level;
  if (aboveA == aboveB && aboveB == aboveC) return false;
  // The corner alone on its side, and the two edges that leave it.
  if (aboveA != aboveB && aboveA != aboveC) {
    from = Crossing(a, b, valueA, valueB, level);
    to = Crossing(a, c, valueA, valueC, level);
  } else if (aboveB != aboveA) {
    from = Crossing(b, a, valueB, valueA, level);
    to = Crossing(b, c, valueB, valueC, level);
  } else {
    from = Crossing(c, a, valueC, valueA, level);
    to = Crossing(c, b, valueC, valueB, level);
  }
  // A level that only touches a corner leaves a point, which draws nothing.
  return from.x != to.x || from.y != to.y || from.z != to.z;
}

std::vector<double> EvenLevels(double low, double high, int count) {
  std::vector<double> levels;
  if (!(low < high)) return levels;
  for (int k = 1; k <= count; ++k) levels.push_back(low + k * (high - low) / (count + 1));
  return levels;
}
