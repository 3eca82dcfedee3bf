// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "app/ViewChoices.h"
#include "render/Facet.h"
#include "render/PanelFields.h"
#include "render/Scene.h"

// One surface as the program holds it: the texts of its fields, how the
// runs colour it, and its facets' colours.
struct TDesktopSurface {
  TSurfaceTexts Texts;
  TSurfaceColouring Colouring;
  TFacetColours Facets;
};

// The scene the program holds: one view and one or more surfaces, one of
// which the panel edits. The panel's fields and the menu's colour choice
// are that surface as it is being edited; Keep brings the scene up to date
// with them, and the scene is read only after that.
class TDesktopScene {
public:
  // The panel's defaults: one surface, drawn in the two colours.
  TDesktopScene();
  // The scene of a file, its first surface edited. A colour formula the
  // same as the surface's z formula is a colouring by height, the way such
  // a colouring is saved.
  explicit TDesktopScene(const TScene& scene);

  // The view and the edited surface as the panel and the menu hold them.
  void Keep(const TPanelTexts& texts, const TSurfaceColouring& colouring);

  const std::vector<TDesktopSurface>& Surfaces() const { return Held; }
  std::size_t EditedIndex() const { return Edited; }
  const TDesktopSurface& EditedSurface() const { return Held[Edited]; }
  // The texts the panel shows: the view's and the edited surface's.
  TPanelTexts EditedTexts() const { return {View, Held[Edited].Texts}; }

  // The panel edits surface `index` (from 0) from now on.
  void Edit(std::size_t index);
  // Adds a surface of the panel's defaults after the last and edits it.
  void Add();
  // Removes the edited surface and edits the one that took its place, or
  // the one before it; false, with nothing removed, for the last surface.
  bool Remove();

  // The scene as a run paints it and a file holds it: each surface with the
  // colour formula its colouring gives.
  TScene Scene() const;

private:
  TViewTexts View;
  std::vector<TDesktopSurface> Held;
  std::size_t Edited = 0;
};
