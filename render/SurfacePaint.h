// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "render/Cells.h"
#include "render/Colouring.h"
#include "render/Facet.h"

// How one surface of a run paints its facets: in its own two colours, or,
// with a colour formula, by the run's colouring of the formula's values.
struct TSurfacePaint {
  TFacetColours Facets;
  bool Coloured = false;
};

// The colours of a run's facets, surface by surface. One colouring spreads
// the values of every coloured surface over the colour map, so that a value
// takes the same colour on any surface, whatever the order of the surfaces.
// The cells of a store lie surface after surface, each surface's from the
// cell number AddCells was given.
class TSceneColours {
public:
  explicit TSceneColours(std::vector<TSurfacePaint> surfaces = {});

  bool Coloured(std::size_t surface) const { return Surfaces[surface].Coloured; }
  TColouring& Colouring() { return Scale; }
  const TColouring& Colouring() const { return Scale; }
  // The colours of a facet of `surface` whose first corner has the colour
  // value `value` (read only on a coloured surface).
  TFacetColours Colours(std::size_t surface, double value) const {
    const TSurfacePaint& paint = Surfaces[surface];
    return paint.Coloured ? Scale.Colours(value) : paint.Facets;
  }

  // The cells of the next surface start at `firstCell`.
  void AddCells(int firstCell) { FirstCells.push_back(firstCell); }
  std::size_t SurfaceOfCell(int cell) const;
  // The colours of a stored cell; its colour value is read only where its
  // surface is coloured, so that the store's colours are touched only where
  // a run filled them.
  TFacetColours CellColours(const TCellStore& store, int cell) const {
    const std::size_t surface = SurfaceOfCell(cell);
    return Surfaces[surface].Coloured ? Scale.Colours(store.Colours[cell]) : Surfaces[surface].Facets;
  }

private:
  std::vector<TSurfacePaint> Surfaces;
  TColouring Scale;
  std::vector<int> FirstCells;
};
