// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphics/Vector.h"

// Whether the triangle a, b, c shows the eye the side its normal
// (c - b) x (a - b) points to, measured at b. Strictly positive: a triangle
// seen edge-on, or collapsed so that its normal is too short to measure,
// counts as facing away. This is the rule a cell's facets are coloured by,
// with b the corner the cell's painting measures each triangle at.
inline bool FacesEye(TPoint3D eye, TPoint3D a, TPoint3D b, TPoint3D c) {
  const TPoint3D normal = Cross(VecSub(b, c), VecSub(b, a));
  return CosAngle(VecSub(b, eye), normal) > 0;
}
