// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "graphics/DepthPieces.h"
#include "graphics/DepthRaster.h"
#include "graphics/Draw3D.h"
#include "render/Cells.h"
#include "render/SurfacePaint.h"

// The cells of the store (render/Cells.h) as the groups of a depth raster:
// each cell's corners projected as PaintCell projects them, its primitives
// and colours those PaintCell paints, and its rank the key Sort orders it
// by, so that where surfaces meet, the cell Sort paints last shows. Reads
// the keys as the fill leaves them, before any sort moves them.
class TCellDepth {
public:
  // Starts a picture of the view's image size.
  TCellDepth(TDraw3D& view, const TCellStore& store, const TSceneColours& colours, TDepthChoice choice);

  // The two passes over the cells (see TDepthRaster), each in any order.
  // Where a corner's projection faults, the fault PaintCell raises there is
  // raised.
  void Measure(int cell);
  void Paint(int cell);
  // The cell's group handed to `pieces`, for a picture in pieces ordered
  // for the eye (a vector file); the same faults as the passes.
  void AddTo(int cell, TDepthPieces& pieces);

  const TDepthRaster& Raster() const { return Depth; }

private:
  template <typename TPass>
  void Pass(int cell, TPass&& pass);

  TDraw3D& View;
  const TCellStore& Store;
  const TSceneColours& Colours;
  TDepthRaster Depth;
};

// The refusal of a picture in pieces that would pass `limit` pieces.
std::string PieceLimitRefusal(long long limit);
