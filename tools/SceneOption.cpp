// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SceneOption.h"

#include <algorithm>
#include <cctype>

#include "render/PanelFields.h"
#include "render/SceneError.h"
#include "render/SceneFile.h"

namespace {

// What a command line cannot do with a scene of several surfaces: change
// the surface (its options and --colour name no surface of several), or
// write a mesh, which is made of one surface.
std::string SeveralSurfacesProblem(const TScene& scene, const TRenderOptions& options) {
  // The prefix gives the count, so a scene of three surfaces yields messages that start with "3
  // surfaces: ", and each message below reads as one sentence after it.
  const std::string surfaces = std::to_string(scene.Surfaces.size()) + " surfaces: ";
  // Surface fields given on the command line are checked first and in the order given, so only the
  // first offending option is named and --colour or --mesh are reported only when no surface field
  // was given.
  for (const TPanelField* field : options.GivenFields)
    if (field->Group() == TFieldGroup::Surface)
      return surfaces + field->Option + " changes the surface of a scene of one surface only";
  if (options.Colour) return surfaces + "--colour changes the surface of a scene of one surface only";
  if (!options.MeshFile.empty()) return surfaces + "--mesh writes a scene of one surface only";
  // An empty string means the options fit the scene; TakeSceneFile throws only on a non-empty one.
  return {};
}

}  // namespace

bool IsSceneFileName(const std::string& path) {
  constexpr std::string_view Extension = ".toml";
  // A path shorter than the extension cannot end with it, and this test also keeps the iterator
  // arithmetic below from starting before the beginning of the string.
  if (path.size() < Extension.size()) return false;
  // Only the given characters are lowered and compared with the lowercase extension, so "a.TOML"
  // and "b.Toml" match while "a.tom" does not; a path of exactly ".toml" matches too.
  return std::equal(Extension.begin(), Extension.end(), path.end() - static_cast<std::ptrdiff_t>(Extension.size()),
                    [](char wanted, char given) { return std::tolower(static_cast<unsigned char>(given)) == wanted; });
}

void TakeSceneFile(TRenderOptions& options) {
  // Without --scene the options stay exactly as parsed.
  if (options.SceneFile.empty()) return;
  TScene scene = LoadScene(options.SceneFile);
  if (scene.Surfaces.size() > 1)
    if (const std::string problem = SeveralSurfacesProblem(scene, options); !problem.empty())
      throw TSceneError(options.SceneFile, 0, problem);
  // The scene must hold at least one surface here, since front() on an empty vector is undefined.
  TSceneSurface& surface = scene.Surfaces.front();
  TPanelTexts texts{scene.View, surface.Texts};
  // Each field given as an option overwrites the file's text, so given options win, while every
  // other field keeps the file's value.
  for (const TPanelField* field : options.GivenFields) FieldText(texts, field->Text) = FieldText(options.Texts, field->Text);
  options.Texts = texts;
  if (!options.Colour) options.Colour = surface.Colour;
  // Facets always come from the file; no option is copied over them here.
  options.Facets = surface.Facets;
  // The surfaces after the first are kept unchanged for OptionsScene to append.
  options.MoreSurfaces.assign(scene.Surfaces.begin() + 1, scene.Surfaces.end());
}

TScene OptionsScene(const TRenderOptions& options, const TPanelTexts& texts) {
  TScene scene;
  scene.View = texts.View;
  // The first surface is rebuilt from the texts and the options' colour and facets, mirroring what
  // TakeSceneFile took from the file's first surface, so a saved scene loads back into the same
  // options.
  scene.Surfaces.push_back({texts.Surface, options.Colour, options.Facets});
  // The further surfaces follow in their file order, unchanged by any option.
  scene.Surfaces.insert(scene.Surfaces.end(), options.MoreSurfaces.begin(), options.MoreSurfaces.end());
  return scene;
}
