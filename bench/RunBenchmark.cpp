#include <benchmark/benchmark.h>

#include "bench/BenchScenes.h"
#include "expr/Compile.h"
#include "render/Facet.h"
#include "render/Walk.h"

namespace {

TPanelTexts Scene(int points) { return points == 0 ? TPanelTexts{} : TorusPanel(points); }

// Whole runs through the headless host, whose repaint does nothing: what is
// measured is the method itself. Argument 0 is the default run (41 x 21).
void BM_SortRun(benchmark::State& state) {
  TBenchProgram program;
  program.Host.Panel = Scene(static_cast<int>(state.range(0)));
  for (auto _ : state) program.Renderer.HideSort();
  state.counters["cells"] = static_cast<double>(program.Renderer.LastRun().CellsPainted);
}

void BM_LayersRun(benchmark::State& state) {
  TBenchProgram program;
  program.Host.Panel = Scene(static_cast<int>(state.range(0)));
  for (auto _ : state) program.Renderer.HideLayers();
  state.counters["slabs"] = static_cast<double>(program.Renderer.LastRun().Slabs);
  state.counters["cells"] = static_cast<double>(program.Renderer.LastRun().CellsPainted);
}

// The share of a Sort run that goes to evaluating formulas: the run's fill
// walk repeated with its twelve evaluations per cell and nothing else,
// against the whole run.
void BM_SortRunEvaluationShare(benchmark::State& state) {
  TBenchProgram program;
  program.Host.Panel = Scene(static_cast<int>(state.range(0)));
  program.Renderer.HideSort();
  TDraw3D& view = program.View;
  const TRunParameters& parameters = program.Parameters;

  double evaluationSeconds = 0;
  double runSeconds = 0;
  for (auto _ : state) {
    TStopwatch stopwatch;
    stopwatch.Start();
    TPoint3D corner;
    WalkGrid(view, [&] {
      EvaluatePoint(view, parameters, corner);
      view.S = view.S + view.DS;
      EvaluatePoint(view, parameters, corner);
      view.R = view.R + view.DR;
      EvaluatePoint(view, parameters, corner);
      view.S = view.S - view.DS;
      EvaluatePoint(view, parameters, corner);
      view.R = view.R - view.DR;
      benchmark::DoNotOptimize(corner);
      return true;
    });
    evaluationSeconds += stopwatch.Elapsed();
    stopwatch.Start();
    program.Renderer.HideSort();
    runSeconds += stopwatch.Elapsed();
  }
  state.counters["evaluation_share"] = evaluationSeconds / runSeconds;
  state.counters["evaluation_ms"] = 1000 * evaluationSeconds / static_cast<double>(state.iterations());
  state.counters["run_ms"] = 1000 * runSeconds / static_cast<double>(state.iterations());
}

BENCHMARK(BM_SortRun)->Arg(0)->Arg(100)->Arg(447)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersRun)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayersRun)->Arg(447)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortRunEvaluationShare)->Arg(447)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
