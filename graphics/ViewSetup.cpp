// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <numbers>
#include <utility>

#include "base/CheckedArithmetic.h"
#include "base/FloatingPointFault.h"
#include "graphics/Draw3D.h"
#include "graphics/Vector.h"

namespace {

// pi and 1/180 are taken in extended precision and the product rounded to a
// double once, as the angle is stored.
double Radians(double degrees) {
  constexpr long double Pi = std::numbers::pi_v<long double>;
  constexpr long double PerHalfTurn = 1.0L / 180.0L;
  return static_cast<double>(Pi * static_cast<long double>(degrees) * PerHalfTurn);
}

double Reciprocal(double value) {
  if (value == 0.0) RaiseFault(TFaultKind::DivisionByZero);
  return CheckedResult(1.0 / value);
}

// The cosine of the angle between u and v, without the short-vector guard of
// CosAngle: the trace-point differences are never short, and a zero length
// here must fault rather than pass as 0.
double Cosine(TPoint3D u, TPoint3D v) {
  return CheckedResult(Dot(u, v) / Norm(u) / Norm(v));
}

// Not clamped at zero: a negative argument, which rounding can produce only
// for a horizontal angle on a multiple of 90 degrees, is a fault.
double Sqrt(double value) {
  if (value < 0.0) RaiseFault(TFaultKind::InvalidOperation);
  return std::sqrt(value);
}

}  // namespace

// The axis images are measured by cosines in the triangle where the plane at
// unit distance, perpendicular to the view direction, cuts the three axes.
// That triangle exists only in the first quadrant, so the horizontal angle is
// folded into it first and the rows turned back afterwards. For angles outside
// 0 < Alfa <= 360 the steps, not the closed form, define the result.
void TDraw3D::SetView(double alfa, double beta, double dist) {
  const double alfaRad = Radians(alfa);
  const double betaRad = Radians(beta);
  Eye = CheckedPoint({std::cos(alfaRad) * dist * std::cos(betaRad),
                      std::sin(alfaRad) * dist * std::cos(betaRad), std::sin(betaRad) * dist});

  double folded = alfa;
  if (folded > 90.0) folded -= 90.0;
  if (folded > 90.0) folded -= 90.0;
  const double foldedRad = Radians(folded);
  const double tiltRad = Radians(beta);

  const TPoint3D w{std::cos(foldedRad) * std::cos(tiltRad), std::sin(foldedRad) * std::cos(tiltRad),
                   std::sin(tiltRad)};
  Normal = w;

  const TPoint3D origin{};
  const TPoint3D traceX{Reciprocal(w.x), 0.0, 0.0};
  const TPoint3D traceY{0.0, Reciprocal(w.y), 0.0};
  const TPoint3D traceZ{0.0, 0.0, Reciprocal(w.z)};

  const double cosXZ = Cosine(VecSub(w, traceX), VecSub(w, traceZ));
  const double cosYZ = Cosine(VecSub(w, traceY), VecSub(w, traceZ));
  const double shortX = Cosine(VecSub(traceX, origin), VecSub(traceX, w));
  const double shortY = Cosine(VecSub(traceY, origin), VecSub(traceY, w));

  Proj[0][0] = Sqrt(1.0 - cosXZ * cosXZ) * -shortX;
  Proj[0][1] = shortX * cosXZ;
  Proj[1][0] = Sqrt(1.0 - cosYZ * cosYZ) * shortY;
  Proj[1][1] = shortY * cosYZ;
  Proj[2][0] = 0.0;
  Proj[2][1] = std::cos(tiltRad);
  if (alfa <= 90.0) return;

  Normal = {std::cos(alfaRad) * std::cos(betaRad), std::sin(alfaRad) * std::cos(betaRad),
            std::sin(betaRad)};

  // From 270 degrees on the fold left the angle in the fourth quadrant, where
  // mirroring two entries stands in for three quarter-turns.
  if (alfa >= 270.0) {
    Proj[0][0] = -Proj[0][0];
    Proj[1][1] = -Proj[1][1];
    return;
  }

  // Each pass turns the eye back by 90 degrees about the z axis, which takes
  // the axis images (Px, Py) to (-Py, Px).
  double turned = alfa;
  do {
    turned -= 90.0;
    std::swap(Proj[0][0], Proj[1][0]);
    std::swap(Proj[0][1], Proj[1][1]);
    Proj[0][0] = -Proj[0][0];
    Proj[0][1] = -Proj[0][1];
  } while (turned > 90.0);
}
