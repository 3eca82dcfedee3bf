// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/Draw3D.h"
#include "graphics/Projection.h"
#include "graphics/PictureSize.h"

namespace {

// A view of the default run: 500 x 500 image, angles 30 and 25, distance 15.
TDraw3D DefaultView() {
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  view.ClearImage(BackgroundColour);
  view.SetWindow(-7, 7, -6.5, 7.5);
  view.SetView(30, 25, 15);
  return view;
}

// Triangle corners spread over the image; `size` is the length of the legs
// in pixels: about 20 for the cells of the default grid, about 2 for the
// cells of the largest grid the Sort store admits.
std::vector<TPixelPoint> Corners(int size) {
  std::vector<TPixelPoint> corners;
  for (int y = 40; y < 440; y += 37) {
    for (int x = 40; x < 440; x += 41) {
      corners.push_back({x, y});
      corners.push_back({x + size, y + size / 3});
      corners.push_back({x + size / 4, y + size});
    }
  }
  return corners;
}

void BM_ClearImage(benchmark::State& state) {
  TDraw3D view = DefaultView();
  for (auto _ : state) {
    view.ClearImage(BackgroundColour);
    benchmark::ClobberMemory();
  }
}

void BM_FillTriangle(benchmark::State& state) {
  TDraw3D view = DefaultView();
  const std::vector<TPixelPoint> corners = Corners(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    view.FillTriangle(corners[i], corners[i + 1], corners[i + 2], FrontColour);
    i = i + 3 == corners.size() ? 0 : i + 3;
    benchmark::ClobberMemory();
  }
}

void BM_DrawLine(benchmark::State& state) {
  TDraw3D view = DefaultView();
  const std::vector<TPixelPoint> corners = Corners(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    view.DrawLine(corners[i], corners[i + 1], EdgeColour);
    i = i + 3 == corners.size() ? 0 : i + 3;
    benchmark::ClobberMemory();
  }
}

void BM_ProjectPoint(benchmark::State& state) {
  const TDraw3D view = DefaultView();
  std::vector<TPoint3D> points;
  for (int i = 0; i < 64; ++i) points.push_back({0.1 * i - 3, 0.07 * i - 2, 0.05 * i - 1});
  std::size_t i = 0;
  for (auto _ : state) {
    double u = 0;
    double v = 0;
    view.PlaneCoords(view.CentralProject(points[i]), u, v);
    benchmark::DoNotOptimize(u);
    benchmark::DoNotOptimize(v);
    i = (i + 1) % points.size();
  }
}

BENCHMARK(BM_ClearImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillTriangle)->Arg(2)->Arg(20);
BENCHMARK(BM_DrawLine)->Arg(2)->Arg(20);
BENCHMARK(BM_ProjectPoint);

}  // namespace
