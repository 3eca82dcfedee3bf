// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdint>

#include "base/CheckedArithmetic.h"
#include "graphics/Draw3D.h"
#include "graphics/Projection.h"

// The window's right and lower edges map one pixel beyond the image, onto a
// column and a row that DrawLine and FillTriangle reject.
void TDraw3D::SetWindow(double x1, double x2, double y1, double y2) {
  KX = CheckedQuotient(Image.Width(), CheckedResult(x2 - x1));
  KY = CheckedQuotient(Image.Height(), CheckedResult(y2 - y1));
  QX = CheckedResult(-x1 * KX);
  QY = CheckedResult(y2 * KY);
}


// The checked ways of Line3D and Triangle3D: all projections first, then all
// plane coordinates, then all pixels, each step raising its own fault, so
// that the first fault in this order is the one reported.
void TDraw3D::CheckedLine3D(TPoint3D a, TPoint3D b, TColour colour) {
  const TPoint3D imageA = CentralProject(a);
  const TPoint3D imageB = CentralProject(b);
  double uA = 0.0, vA = 0.0, uB = 0.0, vB = 0.0;
  PlaneCoords(imageA, uA, vA);
  PlaneCoords(imageB, uB, vB);
  const TPixelPoint pixelA{ScreenX(uA), ScreenY(vA)};
  const TPixelPoint pixelB{ScreenX(uB), ScreenY(vB)};
  DrawLine(pixelA, pixelB, colour);
}

void TDraw3D::CheckedTriangle3D(TPoint3D a, TPoint3D b, TPoint3D c, TColour colour) {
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
