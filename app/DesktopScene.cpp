// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DesktopScene.h"

#include <stdexcept>

namespace {

// With no colour formula the colouring is the default. A formula whose text equals the surface's
// RovZ field counts as colouring by height. Any other formula is kept as written.
TSurfaceColouring ColouringOf(const TSceneSurface& surface) {
  if (!surface.Colour) return {};
  if (*surface.Colour == surface.Texts.RovZ) return {TColourChoice::ByHeight, {}};
  return {TColourChoice::ByFormula, *surface.Colour};
}

}  // namespace

// Held(1) makes the one default surface, so Edited, at 0, names a surface from the start.
TDesktopScene::TDesktopScene() : Held(1) {}

TDesktopScene::TDesktopScene(const TScene& scene) : View(scene.View) {
  // Held is never empty, so every member can index Held[Edited] without a check.
  if (scene.Surfaces.empty()) throw std::logic_error("a scene without a surface");
  for (const TSceneSurface& surface : scene.Surfaces)
    Held.push_back({surface.Texts, ColouringOf(surface), surface.Facets});
}

void TDesktopScene::Keep(const TPanelTexts& texts, const TSurfaceColouring& colouring) {
  View = texts.View;
  // Only the edited surface takes the panel's texts; its facet colours stay as they were.
  Held[Edited].Texts = texts.Surface;
  Held[Edited].Colouring = colouring;
}

void TDesktopScene::Edit(std::size_t index) {
  if (index >= Held.size()) throw std::out_of_range("no such surface to edit");
  Edited = index;
}

void TDesktopScene::Add() {
  Held.emplace_back();
  Edited = Held.size() - 1;
}

bool TDesktopScene::Remove() {
  if (Held.size() == 1) return false;
  Held.erase(Held.begin() + static_cast<std::ptrdiff_t>(Edited));
  // Removing the last of three surfaces (Edited 2) leaves two, so Edited steps back to 1.
  // Otherwise the next surface slides into Edited's place.
  if (Edited == Held.size()) --Edited;
  return true;
}

TScene TDesktopScene::Scene() const {
  TScene scene;
  scene.View = View;
  // Each colour formula is worked out here, on every call, from the surface's colouring and its
  // texts; it is not stored.
  for (const TDesktopSurface& surface : Held)
    scene.Surfaces.push_back({surface.Texts, surface.Colouring.RunColour(surface.Texts), surface.Facets});
  return scene;
}
