// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "bench/BenchScenes.h"

namespace {

TPanelTexts Scene(int points) { return points == 0 ? TPanelTexts{} : TorusPanel(points); }

// Whole runs through the headless host, whose repaint does nothing: what is
// measured is the method itself. Argument 0 is the default run (41 x 21).
void BM_SortRun(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = Scene(static_cast<int>(state.range(0)));
  for (auto _ : state) program.Renderer.Run(program.Request(TRunMethod::Sort));
  state.counters["cells"] = static_cast<double>(program.Renderer.LastRun().CellsPainted);
}

void BM_LayersRun(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = Scene(static_cast<int>(state.range(0)));
  for (auto _ : state) program.Renderer.Run(program.Request(TRunMethod::Layers));
  state.counters["slabs"] = static_cast<double>(program.Renderer.LastRun().Slabs);
  state.counters["cells"] = static_cast<double>(program.Renderer.LastRun().CellsPainted);
}

// Where a Sort run spends its time: evaluating and storing the cells (the
// fill), sorting them, and painting them with the facet rule and the
// projection. The headless host's repaint does nothing, so painting here is
// the method's own work.
void BM_SortRunPhases(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = Scene(static_cast<int>(state.range(0)));
  double fill = 0;
  double sort = 0;
  double paint = 0;
  for (auto _ : state) {
    program.Renderer.Run(program.Request(TRunMethod::Sort));
    const TRunStats& stats = program.Renderer.LastRun();
    fill += stats.FillSeconds;
    sort += stats.SortSeconds;
    paint += stats.PaintSeconds;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["fill_ms"] = 1000 * fill / runs;
  state.counters["sort_ms"] = 1000 * sort / runs;
  state.counters["paint_ms"] = 1000 * paint / runs;
  state.counters["fill_over_sort_and_paint"] = fill / (sort + paint);
}

BENCHMARK(BM_SortRun)->Arg(0)->Arg(100)->Arg(447)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersRun)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersRun)->Arg(447)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortRunPhases)->Arg(0)->Arg(447)->Unit(benchmark::kMillisecond);

}  // namespace
