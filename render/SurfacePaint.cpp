// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SurfacePaint.h"

#include <algorithm>
#include <utility>

namespace {

bool AnyColoured(const std::vector<TSurfacePaint>& surfaces) {
  return std::any_of(surfaces.begin(), surfaces.end(), [](const TSurfacePaint& paint) { return paint.Coloured; });
}

}  // namespace

TSceneColours::TSceneColours(std::vector<TSurfacePaint> surfaces)
    : Surfaces(std::move(surfaces)), Scale(AnyColoured(Surfaces)) {}

std::size_t TSceneColours::SurfaceOfCell(int cell) const {
  // The last surface whose cells start at or before the cell.
  const auto after = std::upper_bound(FirstCells.begin(), FirstCells.end(), cell);
  return after == FirstCells.begin() ? 0 : static_cast<std::size_t>(after - FirstCells.begin() - 1);
}
