// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SceneOption.h"

#include <algorithm>
#include <cctype>

#include "render/SceneError.h"
#include "render/SceneFile.h"

namespace {

bool SameColour(TColour a, TColour b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

// The runs paint one surface a picture, in the panel's two facet colours
// unless a colour formula colours it.
std::string UnpaintableProblem(const TScene& scene) {
  if (scene.Surfaces.size() > 1)
    return std::to_string(scene.Surfaces.size()) + " surfaces, but vantora-render paints one surface a picture so far";
  const TFacetColours& facets = scene.Surfaces.front().Facets;
  const TFacetColours panel;
  if (!SameColour(facets.Front, panel.Front) || !SameColour(facets.Back, panel.Back))
    return "\"front\" and \"back\" colours other than the panel's are not painted yet";
  return {};
}

}  // namespace

bool IsSceneFileName(const std::string& path) {
  constexpr std::string_view Extension = ".toml";
  if (path.size() < Extension.size()) return false;
  return std::equal(Extension.begin(), Extension.end(), path.end() - static_cast<std::ptrdiff_t>(Extension.size()),
                    [](char wanted, char given) { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
}

void TakeSceneFile(TRenderOptions& options) {
  if (options.SceneFile.empty()) return;
  TScene scene = LoadScene(options.SceneFile);
  if (const std::string problem = UnpaintableProblem(scene); !problem.empty())
    throw TSceneError(options.SceneFile, 0, problem);
  TSceneSurface& surface = scene.Surfaces.front();
  TPanelTexts texts{scene.View, surface.Texts};
  for (const TPanelField* field : options.GivenFields) FieldText(texts, field->Text) = FieldText(options.Texts, field->Text);
  options.Texts = texts;
  if (!options.Colour) options.Colour = surface.Colour;
}

TScene OptionsScene(const TRenderOptions& options) {
  TScene scene;
  scene.View = options.Texts.View;
  scene.Surfaces.push_back({options.Texts.Surface, options.Colour, {}});
  return scene;
}
