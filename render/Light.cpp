// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Light.h"

#include <cmath>

#include "graphics/Mesh.h"

TPoint3D LightDirection(const TDraw3D& view) {
  // The picture's axes in space: Proj holds each axis's (u, v).
  const TPoint3D right{view.Proj[0][0], view.Proj[1][0], view.Proj[2][0]};
  const TPoint3D up{view.Proj[0][1], view.Proj[1][1], view.Proj[2][1]};
  const TPoint3D towardsEye = UnitVector(view.Normal);
  return UnitVector({towardsEye.x + 0.5 * (up.x - right.x), towardsEye.y + 0.5 * (up.y - right.y),
                     towardsEye.z + 0.5 * (up.z - right.z)});
}

namespace {

// Rounded half away from zero, as std::lround would, for the values here,
// which are never negative.
std::uint8_t Scaled(std::uint8_t channel, double factor) {
  return static_cast<std::uint8_t>(channel * factor + 0.5);
}

}  // namespace

TColour LitColour(TColour base, TPoint3D visibleNormal, TPoint3D light) {
  const TPoint3D n = visibleNormal;
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // A normal too short (or too long) to hold has no direction: the ambient
  // share alone.
  const double cosine =
      length > 0 && std::isfinite(length) ? (n.x * light.x + n.y * light.y + n.z * light.z) / length : 0.0;
  const double factor = AmbientShare + (1 - AmbientShare) * (cosine > 0 ? cosine : 0.0);
  return {Scaled(base.Red, factor), Scaled(base.Green, factor), Scaled(base.Blue, factor)};
}
