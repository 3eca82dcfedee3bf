// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/PictureSize.h"
#include "render/Facet.h"

namespace {

struct TBenchCell {
  TPoint3D Corner[4];
  double Key;
};

TPoint3D Torus(double r, double s) {
  return {std::sin(r) * (4 + 2 * std::cos(s)), std::cos(r) * (4 + 2 * std::cos(s)), 2 * std::sin(s)};
}

// The cells of the whole torus (r and s from 0 to 6.28) over a grid of
// `points` x `points`, in the default view, from the farthest to the
// nearest as a Sort run paints them.
std::vector<TBenchCell> TorusCells(const TDraw3D& view, int points) {
  const double step = 6.28 / (points - 1);
  std::vector<TBenchCell> cells;
  for (int i = 0; i < points; ++i) {
    for (int k = 0; k < points; ++k) {
      const double r = i * step;
      const double s = k * step;
      TBenchCell cell{{Torus(r, s), Torus(r + step, s), Torus(r + step, s + step), Torus(r, s + step)}, 0};
      const TPoint3D first = cell.Corner[0];
      const TPoint3D d{view.Eye.x - first.x, view.Eye.y - first.y, view.Eye.z - first.z};
      cell.Key = d.x * d.x + d.y * d.y + d.z * d.z;
      cells.push_back(cell);
    }
  }
  std::sort(cells.begin(), cells.end(),
            [](const TBenchCell& a, const TBenchCell& b) { return a.Key > b.Key; });
  return cells;
}

// Painting alone, a cell after the other as the Sort run paints its sorted
// cells: argument 0 paints each in full, 1 as the runs do, with the
// shortcut for cells of a few pixels. Most cells of the 447 x 447 grid
// cover a pixel or two; those of the 41 x 21 default grid are a dozen
// pixels across.
void BM_PaintCells(benchmark::State& state) {
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  view.SetWindow(-7, 7, -6.5, 7.5);
  view.SetView(30, 25, 15);
  const std::vector<TBenchCell> cells = TorusCells(view, static_cast<int>(state.range(1)));
  const auto paint = state.range(0) == 0 ? PaintCellInFull : PaintCell;
  for (auto _ : state) {
    view.ClearImage(BackgroundColour);
    for (const TBenchCell& cell : cells)
      paint(view, cell.Corner[0], cell.Corner[1], cell.Corner[2], cell.Corner[3], {});
    benchmark::DoNotOptimize(view.Image.Bits());
  }
  state.counters["per_cell"] =
      benchmark::Counter(static_cast<double>(cells.size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PaintCells)->ArgsProduct({{0, 1}, {447, 100}})->Unit(benchmark::kMillisecond);

}  // namespace
