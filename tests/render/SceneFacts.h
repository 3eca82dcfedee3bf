// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "render/Scene.h"

// Everything a scene holds, one fact a line ("view --alfa: 30", "surface 1
// colour: none", "surface 1 front: 255 188 112"), so that two scenes are
// the same when their facts are, and a difference shows which fact it is.
inline std::vector<std::string> SceneFacts(const TScene& scene) {
  const auto rgb = [](TColour colour) {
    return std::to_string(colour.Red) + " " + std::to_string(colour.Green) + " " + std::to_string(colour.Blue);
  };
  std::vector<std::string> facts;
  for (const TPanelField& field : PanelFields)
    if (const auto* text = std::get_if<TViewText>(&field.Text))
      facts.push_back(std::string("view ") + field.Option + ": " + scene.View.**text);
  for (std::size_t i = 0; i < scene.Surfaces.size(); ++i) {
    const TSceneSurface& surface = scene.Surfaces[i];
    const std::string name = "surface " + std::to_string(i + 1);
    for (const TPanelField& field : PanelFields)
      if (const auto* text = std::get_if<TSurfaceText>(&field.Text))
        facts.push_back(name + " " + field.Option + ": " + surface.Texts.**text);
    facts.push_back(name + " colour: " + (surface.Colour ? "\"" + *surface.Colour + "\"" : std::string("none")));
    facts.push_back(name + " front: " + rgb(surface.Facets.Front));
    facts.push_back(name + " back: " + rgb(surface.Facets.Back));
  }
  return facts;
}
