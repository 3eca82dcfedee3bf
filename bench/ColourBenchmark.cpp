// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "bench/BenchScenes.h"

namespace {

// What --colour and --light add to a Sort run of the torus part over
// 446 x 446 grid points: argument 0 is the flat picture, 1 colour by height,
// 2 colour by height under the light. The goal is at most 20 % more than
// the flat picture.
void BM_SortRunColour(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = TorusPanel(446);
  if (state.range(0) >= 1) program.Colour = "2*sin(s)";
  program.Light = state.range(0) == 2;
  double fill = 0;
  double paint = 0;
  for (auto _ : state) {
    program.Renderer.Run(program.Request(TRunMethod::Sort));
    fill += program.Renderer.LastRun().FillSeconds;
    paint += program.Renderer.LastRun().PaintSeconds;
  }
  state.counters["fill_ms"] = 1000 * fill / static_cast<double>(state.iterations());
  state.counters["paint_ms"] = 1000 * paint / static_cast<double>(state.iterations());
}

BENCHMARK(BM_SortRunColour)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
