// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/DepthCells.h"

#include "graphics/Projection.h"
#include "render/Cells.h"
#include "render/Facet.h"

namespace {

// The scale t of the central projection of `p` (image = eye + t (p - eye)),
// by the operations CentralProject uses.
double NearnessOf(const TDraw3D& view, TPoint3D p) {
  const TPoint3D normal = view.Normal;
  const TPoint3D eye = view.Eye;
  const double num = -(normal.x * eye.x) - normal.y * eye.y - normal.z * eye.z;
  const double den = (p.x - eye.x) * normal.x + (p.y - eye.y) * normal.y + (p.z - eye.z) * normal.z;
  return num / den;
}

// A cell with a corner whose projection faults: PaintCell, on a copy of the
// view that records nothing, raises the fault it meets there. The corners'
// pixels turn invalid exactly where a projection would fault, so it always
// raises; were it ever not to, the cell would show nothing.
void RaiseProjectionFault(const TDraw3D& view, const TCell& cell, const TFacetColours& colours) {
  TDraw3D painter = view;
  painter.Record = nullptr;
  PaintCell(painter, cell.Corner0, cell.Corner1, cell.Corner2, cell.Corner3, colours);
}

}  // namespace

TCellDepth::TCellDepth(TDraw3D& view, const TCellStore& store, const TSceneColours& colours, TDepthChoice choice)
    : View(view), Store(store), Colours(colours), Depth(choice) {
  Depth.Start(view.Image.Width(), view.Image.Height());
}

template <typename TPass>
void TCellDepth::Pass(int k, TPass&& pass) {
  const TCell& cell = Store.Cell[k];
  const TPoint3D corner[4] = {cell.Corner0, cell.Corner1, cell.Corner2, cell.Corner3};
  const TFacetColours colours = Colours.CellColours(Store, k);
  TDepthCorner corners[4];
  bool valid = true;
  for (int i = 0; i < 4; ++i) {
    bool fits = false;
    corners[i].Pixel = View.FastPixel(corner[i], fits);
    valid = valid && fits;
  }
  if (!valid) [[unlikely]] {
    RaiseProjectionFault(View, cell, colours);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    corners[i].Position = View.ScreenPosition(corner[i]);
    corners[i].Nearness = NearnessOf(View, corner[i]);
  }
  TDepthPrimitive primitives[CellPrimitiveCount];
  const int count = CellPrimitives(View, corner, colours, primitives);
  pass(TDepthGroup{corners, primitives, count, Store.Keys[k]});
}

void TCellDepth::Measure(int cell) {
  Pass(cell, [this](const TDepthGroup& group) { Depth.Measure(group); });
}

void TCellDepth::Paint(int cell) {
  Pass(cell, [this](const TDepthGroup& group) { Depth.Paint(group, View.Image); });
}

void TCellDepth::AddTo(int cell, TDepthPieces& pieces) {
  Pass(cell, [&pieces](const TDepthGroup& group) { pieces.Add(group); });
}

std::string PieceLimitRefusal(long long limit) {
  return "The surfaces would be cut into more than " + std::to_string(limit) +
         " pieces for the vector file; write a PNG file, or take fewer segments.";
}
