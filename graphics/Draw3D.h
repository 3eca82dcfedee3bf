// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "graphics/Colour.h"
#include "graphics/Image.h"
#include "graphics/PaintRecord.h"
#include "graphics/Point3D.h"

// The view: the picture the runs paint and the state they paint it with
// (perspective, pixel mapping, world window, parameter ranges and the current
// point of the parameter grid). There is one of it for the whole program;
// nothing in it is reset between runs, every run overwrites what it uses.
class TDraw3D {
public:
  // Raster primitives, straight into the image rows.
  void SetImageSize(std::int32_t width, std::int32_t height);
  void ClearImage(TColour colour);
  void DrawLine(TPixelPoint p, TPixelPoint q, TColour colour);
  void FillTriangle(TPixelPoint a, TPixelPoint b, TPixelPoint c, TColour colour);
  // The same pixels, and the record (when set) gets the positions the
  // pixels were rounded from; the plain ones record the pixels themselves.
  void DrawLine(TPixelPoint p, TPixelPoint q, TColour colour, TScreenPoint exactP, TScreenPoint exactQ);
  void FillTriangle(TPixelPoint a, TPixelPoint b, TPixelPoint c, TColour colour, TScreenPoint exactA,
                    TScreenPoint exactB, TScreenPoint exactC);

  // Perspective set-up: writes Eye, Normal and Proj.
  void SetView(double alfa, double beta, double dist);

  // World window to pixels, and projection of points in space; defined
  // inline in graphics/Projection.h, which its callers include.
  void SetWindow(double x1, double x2, double y1, double y2);
  std::int32_t ScreenX(double u) const;
  std::int32_t ScreenY(double v) const;
  void PlaneCoords(TPoint3D p, double& u, double& v) const;
  TPoint3D CentralProject(TPoint3D p) const;
  void Line3D(TPoint3D a, TPoint3D b, TColour colour);
  void Triangle3D(TPoint3D a, TPoint3D b, TPoint3D c, TColour colour);
  // The pixel of a point by the steps of CentralProject, PlaneCoords,
  // ScreenX and ScreenY, with no check on the way: `valid` turns false
  // exactly where one of them would raise its fault.
  TPixelPoint FastPixel(TPoint3D p, bool& valid) const noexcept;
  // The position FastPixel rounds, for the record.
  TScreenPoint ScreenPosition(TPoint3D p) const noexcept;
  // The unrounded column and row of a point, by the unchecked steps of
  // FastPixel: not finite where one of them would fault.
  void ScreenCoordinates(TPoint3D p, double& column, double& row) const noexcept;

  TImage Image;

  double Dist = 0.0;
  TPoint3D Eye;
  TPoint3D Normal;
  double KX = 0.0;
  double KY = 0.0;
  double QX = 0.0;
  double QY = 0.0;
  TPoint3D Corner0;
  TPoint3D Corner1;
  TPoint3D Corner2;
  TPoint3D Corner3;
  // Picture-plane coordinates (u, v) of the unit vectors of the x, y and z
  // axes: Proj[0] is the x axis, Proj[i][0] is u and Proj[i][1] is v.
  double Proj[3][2] = {{0.0, 0.0}, {0.0, 0.0}, {0.0, 0.0}};
  double X1 = 0.0;
  double X2 = 0.0;
  double Y1 = 0.0;
  double Y2 = 0.0;
  double R1 = 0.0;
  double R2 = 0.0;
  double DR = 0.0;
  double S1 = 0.0;
  double S2 = 0.0;
  double DS = 0.0;
  // The current point of the parameter grid. The runs move it and hand it
  // to the formula engine as the letters r and s when they evaluate.
  double R = 0.0;
  double S = 0.0;
  // Whether the facets are shaded by a light over the viewer's left
  // shoulder; off, they take the two flat colours. A choice of the user's,
  // kept from run to run.
  bool Light = false;
  // Where the raster primitives record what they paint, for a vector file
  // of the picture; none (the usual case) records nothing.
  TPaintRecord* Record = nullptr;

private:
  // A line whose ends lie inside the image, unrecorded: DrawLine's walk, and
  // the outlines a triangle fill draws for itself, which are part of the
  // triangle.
  void PaintLine(TPixelPoint p, TPixelPoint q, TColour colour);
  void PaintTriangle(TPixelPoint a, TPixelPoint b, TPixelPoint c, TColour colour);
  bool LineFits(TPixelPoint p, TPixelPoint q) const noexcept;
  bool TriangleFits(TPixelPoint a, TPixelPoint b, TPixelPoint c) const noexcept;
  void CheckedLine3D(TPoint3D a, TPoint3D b, TColour colour);
  void CheckedTriangle3D(TPoint3D a, TPoint3D b, TPoint3D c, TColour colour);
};

