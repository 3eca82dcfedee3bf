// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "bench/BenchScenes.h"

namespace {

// What --light adds to a Sort run of the torus part over 447 x 447 grid
// points: argument 1 paints with the light, 0 with the two flat colours.
// The goal is at most 20 % more.
void BM_SortRunLight(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = TorusPanel(447);
  program.Light = state.range(0) != 0;
  double paint = 0;
  for (auto _ : state) {
    program.Renderer.Run(program.Request(TRunMethod::Sort));
    paint += program.Renderer.LastRun().PaintSeconds;
  }
  state.counters["paint_ms"] = 1000 * paint / static_cast<double>(state.iterations());
}

BENCHMARK(BM_SortRunLight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
