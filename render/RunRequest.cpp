// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/RunRequest.h"

#include <utility>

// Makes a request with exactly one surface from the panel's surface texts, its facet colours
// value-initialised; Levels stays none and VarT stays 0.
TRunRequest PanelRequest(const TPanelTexts& texts, TRunMethod method, std::optional<std::string> colour,
                         bool light) {
  TRunRequest request;
  request.Scene.View = texts.View;
  request.Scene.Surfaces.push_back({texts.Surface, std::move(colour), {}});
  request.Method = method;
  request.Light = light;
  return request;
}

// at() throws std::out_of_range for a scene with no surface.
TPanelTexts FirstSurfaceTexts(const TScene& scene) { return {scene.View, scene.Surfaces.at(0).Texts}; }
