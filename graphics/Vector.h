// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

#include "base/CheckedArithmetic.h"
#include "graphics/Point3D.h"

// Vector algebra on TPoint3D. Every result is a stored double, so one beyond
// the double range is an overflow fault rather than an infinity that would
// travel on into the picture.

inline TPoint3D CheckedPoint(TPoint3D p) {
  return {CheckedResult(p.x), CheckedResult(p.y), CheckedResult(p.z)};
}

// The vector from a to b.
inline TPoint3D VecSub(TPoint3D a, TPoint3D b) {
  return CheckedPoint({b.x - a.x, b.y - a.y, b.z - a.z});
}

inline double Dot(TPoint3D a, TPoint3D b) {
  return CheckedResult(a.x * b.x + a.y * b.y + a.z * b.z);
}

inline TPoint3D Cross(TPoint3D a, TPoint3D b) {
  return CheckedPoint({a.y * b.z - b.y * a.z, a.z * b.x - a.x * b.z, a.x * b.y - b.x * a.y});
}

inline double Norm(TPoint3D a) {
  return CheckedResult(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z));
}

// Below this length a vector has no direction worth measuring: a degenerate
// facet gets cosine 0, which the facet rule reads as "not facing the eye".
inline constexpr double ShortVectorLength = 1e-25;

inline double CosAngle(TPoint3D a, TPoint3D b) {
  const double normA = Norm(a);
  const double normB = Norm(b);
  if (normA < ShortVectorLength || normB < ShortVectorLength) return 0.0;
  return Dot(a, b) / normA / normB;
}
