// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphics/Colour.h"
#include "graphics/Draw3D.h"

// The share of a facet's colour that it keeps however it is turned from the
// light, so that nothing goes black.
inline constexpr double AmbientShare = 0.35;

// The direction towards the light, a unit vector: from over the viewer's
// left shoulder, towards the eye, half as far up and half as far to the
// left in the picture.
TPoint3D LightDirection(const TDraw3D& view);

// A facet's colour under the light: `base` times the ambient share plus the
// rest in proportion to the cosine between `visibleNormal` (the normal of
// the side the eye sees) and `light`, none for a side turned away from it.
// Each channel is rounded to the nearest byte.
TColour LitColour(TColour base, TPoint3D visibleNormal, TPoint3D light);
