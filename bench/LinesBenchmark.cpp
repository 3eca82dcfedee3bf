// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "bench/BenchScenes.h"
#include "graphics/HiddenLines.h"
#include "render/LineScene.h"

namespace {

// The hidden-line drawing of the torus part over an n x n grid of points,
// the grid evaluated and the view set up beforehand: the scene of the
// cells' edges and triangles, and their visible pieces.
void BM_VisiblePieces(benchmark::State& state) {
  TBenchProgram program(1);
  program.Texts = TorusPanel(static_cast<int>(state.range(0)));
  TSurfaceGrid grid;
  program.Renderer.EvaluateGrid(program.Request(TRunMethod::Lines), grid);
  std::size_t pieces = 0;
  std::size_t edges = 0;
  for (auto _ : state) {
    const TLineScene scene = GridLineScene(grid, program.View.Eye);
    const std::vector<TLinePiece> visible = VisiblePieces(scene, program.View);
    pieces = visible.size();
    edges = scene.Edges.size();
    benchmark::DoNotOptimize(visible.data());
  }
  state.counters["edges"] = static_cast<double>(edges);
  state.counters["pieces"] = static_cast<double>(pieces);
}

// The whole run as vantora-render --style lines makes it, the picture
// drawn but not written.
void BM_LinesRun(benchmark::State& state) {
  TBenchProgram program(1);
  program.Texts = TorusPanel(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(program.Renderer.Run(program.Request(TRunMethod::Lines)));
}

}  // namespace

BENCHMARK(BM_VisiblePieces)->Arg(41)->Arg(101)->Arg(447)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesRun)->Arg(101)->Arg(447)->Unit(benchmark::kMillisecond);
