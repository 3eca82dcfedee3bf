// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The projection of points in space onto the image. These run a dozen
// times and more for every cell painted, so they are defined here, inline,
// where the facet rule and the runs can see them whole.

#include <cmath>
#include <cstdint>

#include "base/CheckedArithmetic.h"
#include "graphics/Draw3D.h"

// Halves go to the even integer, the processor's own rounding.
inline std::int32_t TDraw3D::ScreenX(double u) const { return RoundToInt32(KX * u + QX); }

inline std::int32_t TDraw3D::ScreenY(double v) const { return RoundToInt32(QY - KY * v); }

inline void TDraw3D::PlaneCoords(TPoint3D p, double& u, double& v) const {
  u = CheckedResult(Proj[0][0] * p.x + Proj[1][0] * p.y + Proj[2][0] * p.z);
  v = CheckedResult(Proj[0][1] * p.x + Proj[1][1] * p.y + Proj[2][1] * p.z);
}

// The denominator is not tested beforehand: a point on the plane through the
// eye parallel to the picture has no image, and that is a fault of the run.
// A point behind the eye gets a negative t and lands mirrored through it.
inline TPoint3D TDraw3D::CentralProject(TPoint3D p) const {
  const double num =
      CheckedResult(-(Normal.x * Eye.x) - Normal.y * Eye.y - Normal.z * Eye.z);
  const double den =
      (p.x - Eye.x) * Normal.x + (p.y - Eye.y) * Normal.y + (p.z - Eye.z) * Normal.z;
  const double t = CheckedQuotient(num, den);
  return {CheckedResult((p.x - Eye.x) * t + Eye.x), CheckedResult((p.y - Eye.y) * t + Eye.y),
          CheckedResult((p.z - Eye.z) * t + Eye.z)};
}

// The way of one point to its pixel with no check on the way: the same
// operations in the same order as CentralProject, PlaneCoords, ScreenX and
// ScreenY. Every fault those raise (a zero or overflowing division, a value
// beyond the double range, a pixel beyond 32 bits) leaves an infinity or a
// NaN that travels on into the pixel coordinates, so `valid` turns false
// exactly when one of them would have raised; the caller then goes the
// checked way, which raises the same fault as ever.
[[gnu::always_inline]] inline void TDraw3D::ScreenCoordinates(TPoint3D p, double& column,
                                                              double& row) const noexcept {
  const double num = -(Normal.x * Eye.x) - Normal.y * Eye.y - Normal.z * Eye.z;
  const double den =
      (p.x - Eye.x) * Normal.x + (p.y - Eye.y) * Normal.y + (p.z - Eye.z) * Normal.z;
  const double t = num / den;
  const double x = (p.x - Eye.x) * t + Eye.x;
  const double y = (p.y - Eye.y) * t + Eye.y;
  const double z = (p.z - Eye.z) * t + Eye.z;
  const double u = Proj[0][0] * x + Proj[1][0] * y + Proj[2][0] * z;
  const double v = Proj[0][1] * x + Proj[1][1] * y + Proj[2][1] * z;
  column = KX * u + QX;
  row = QY - KY * v;
}

[[gnu::always_inline]] inline TPixelPoint TDraw3D::FastPixel(TPoint3D p, bool& valid) const noexcept {
  double column = 0.0;
  double row = 0.0;
  ScreenCoordinates(p, column, row);
  // NaN fails both comparisons; within 2^32 the conversion is exact.
  const bool inRange = (std::fabs(column) < 4294967296.0) & (std::fabs(row) < 4294967296.0);
  const long roundedColumn = inRange ? std::lrint(column) : 0;
  const long roundedRow = inRange ? std::lrint(row) : 0;
  valid = inRange & (roundedColumn >= -2147483647L - 1) & (roundedColumn <= 2147483647L) &
          (roundedRow >= -2147483647L - 1) & (roundedRow <= 2147483647L);
  return {static_cast<std::int32_t>(roundedColumn), static_cast<std::int32_t>(roundedRow)};
}

// Only asked for points whose pixel is valid, so the position is a finite
// number within 32 bits.
inline TScreenPoint TDraw3D::ScreenPosition(TPoint3D p) const noexcept {
  double column = 0.0;
  double row = 0.0;
  ScreenCoordinates(p, column, row);
  return {static_cast<float>(column), static_cast<float>(row)};
}

inline void TDraw3D::Line3D(TPoint3D a, TPoint3D b, TColour colour) {
  bool validA = false;
  bool validB = false;
  const TPixelPoint pixelA = FastPixel(a, validA);
  const TPixelPoint pixelB = FastPixel(b, validB);
  if (!(validA & validB)) [[unlikely]] {
    CheckedLine3D(a, b, colour);
    return;
  }
  if (Record != nullptr) [[unlikely]] {
    DrawLine(pixelA, pixelB, colour, ScreenPosition(a), ScreenPosition(b));
    return;
  }
  DrawLine(pixelA, pixelB, colour);
}

inline void TDraw3D::Triangle3D(TPoint3D a, TPoint3D b, TPoint3D c, TColour colour) {
  bool validA = false;
  bool validB = false;
  bool validC = false;
  const TPixelPoint pixelA = FastPixel(a, validA);
  const TPixelPoint pixelB = FastPixel(b, validB);
  const TPixelPoint pixelC = FastPixel(c, validC);
  if (!(validA & validB & validC)) [[unlikely]] {
    CheckedTriangle3D(a, b, c, colour);
    return;
  }
  if (Record != nullptr) [[unlikely]] {
    FillTriangle(pixelA, pixelB, pixelC, colour, ScreenPosition(a), ScreenPosition(b), ScreenPosition(c));
    return;
  }
  FillTriangle(pixelA, pixelB, pixelC, colour);
}
