#include <cmath>
#include <cstdint>

#include "expr/FloatingPointFault.h"
#include "expr/NumberConversion.h"
#include "graphics/Draw3D.h"

namespace {

double Quotient(double numerator, double denominator) {
  if (denominator == 0.0)
    RaiseFault(numerator == 0.0 ? TFaultKind::InvalidOperation : TFaultKind::DivisionByZero);
  return CheckedResult(numerator / denominator);
}

}  // namespace

// The window's right and lower edges map one pixel beyond the image, onto a
// column and a row that DrawLine and FillTriangle reject.
void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
  KX = Quotient(Image.Width(), CheckedResult(x2 - x1));
  KY = Quotient(Image.Height(), CheckedResult(y2 - y1));
  QX = CheckedResult(-x1 * KX);
  QY = CheckedResult(y2 * KY);
}

// Halves go to the even integer, the processor's own rounding.
std::int32_t TDraw3D::ScreenX(double u) const { return RoundToInt32(KX * u + QX); }

std::int32_t TDraw3D::ScreenY(double v) const { return RoundToInt32(QY - KY * v); }

void TDraw3D::PlaneCoords(TPoint3D p, double& u, double& v) const {
  u = CheckedResult(Proj[0][0] * p.x + Proj[1][0] * p.y + Proj[2][0] * p.z);
  v = CheckedResult(Proj[0][1] * p.x + Proj[1][1] * p.y + Proj[2][1] * p.z);
}

// The denominator is not tested beforehand: a point on the plane through the
// eye parallel to the picture has no image, and that is a fault of the run.
// A point behind the eye gets a negative t and lands mirrored through it.
TPoint3D TDraw3D::CentralProject(TPoint3D p) const {
  const double num =
      CheckedResult(-(Normal.x * Eye.x) - Normal.y * Eye.y - Normal.z * Eye.z);
  const double den =
      (p.x - Eye.x) * Normal.x + (p.y - Eye.y) * Normal.y + (p.z - Eye.z) * Normal.z;
  const double t = Quotient(num, den);
  return {CheckedResult((p.x - Eye.x) * t + Eye.x), CheckedResult((p.y - Eye.y) * t + Eye.y),
          CheckedResult((p.z - Eye.z) * t + Eye.z)};
}

void TDraw3D::Line3D(TPoint3D a, TPoint3D b, TColour colour) {
  const TPoint3D imageA = CentralProject(a);
  const TPoint3D imageB = CentralProject(b);
  double uA = 0.0, vA = 0.0, uB = 0.0, vB = 0.0;
  PlaneCoords(imageA, uA, vA);
  PlaneCoords(imageB, uB, vB);
  const TPixelPoint pixelA{ScreenX(uA), ScreenY(vA)};
  const TPixelPoint pixelB{ScreenX(uB), ScreenY(vB)};
  DrawLine(pixelA, pixelB, colour);
}

void TDraw3D::Triangle3D(TPoint3D a, TPoint3D b, TPoint3D c, TColour colour) {
  const TPoint3D imageA = CentralProject(a);
  const TPoint3D imageB = CentralProject(b);
  const TPoint3D imageC = CentralProject(c);
  double uA = 0.0, vA = 0.0, uB = 0.0, vB = 0.0, uC = 0.0, vC = 0.0;
  PlaneCoords(imageA, uA, vA);
  PlaneCoords(imageB, uB, vB);
  PlaneCoords(imageC, uC, vC);
  const TPixelPoint pixelA{ScreenX(uA), ScreenY(vA)};
  const TPixelPoint pixelB{ScreenX(uB), ScreenY(vB)};
  const TPixelPoint pixelC{ScreenX(uC), ScreenY(vC)};
  FillTriangle(pixelA, pixelB, pixelC, colour);
}
