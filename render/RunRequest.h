// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/PanelFields.h"
#include "render/Scene.h"

// The methods that paint a picture with its hidden parts covered: the two
// painters, the depth buffer over Sort's cells, and the line drawing of the
// cells' edges.
enum class TRunMethod { Layers, Sort, Depth, Lines };

// Level lines drawn on the surface: where a formula of r and s (the letters
// meaning what they mean in the surface's formulas) takes each of the
// levels. Count levels spread evenly inside the range of the formula's
// values over the grid, or, with no count, the levels in Values.
struct TLevelRequest {
  std::string Formula;
  int Count = 0;
  std::vector<double> Values;
};

// What a run is asked for: the scene as typed, the method, whether a light
// over the viewer's left shoulder shades the facets, the level lines drawn
// on the picture, and the value of the formula letter T, which an animation
// moves from frame to frame (0 in a single picture). The run reads the texts
// as it starts, by the panel's rules.
struct TRunRequest {
  TScene Scene;
  TRunMethod Method = TRunMethod::Sort;
  bool Light = false;
  std::optional<TLevelRequest> Levels;
  double VarT = 0.0;
};

// The one way a request is made of the panel's texts: the panel's view and
// its one surface, coloured by `colour` when there is one.
TRunRequest PanelRequest(const TPanelTexts& texts, TRunMethod method, std::optional<std::string> colour = {},
                         bool light = false);

// The panel's texts of the view and the first surface of a scene that has one.
TPanelTexts FirstSurfaceTexts(const TScene& scene);
