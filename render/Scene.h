// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/Facet.h"
#include "render/PanelFields.h"

// A surface of a picture: its fields as typed, its optional colour formula, its facets' two colours.
struct TSceneSurface {
  TSurfaceTexts Texts;
  std::optional<std::string> Colour;
  TFacetColours Facets;
};

// What a picture shows: one view and one or more surfaces.
struct TScene {
  TViewTexts View;
  std::vector<TSceneSurface> Surfaces;
};
