// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/BenchScenes.h"
#include "render/Cells.h"
#include "render/Walk.h"

namespace {

// Realistic keys: the cells of the 447 x 447 torus as a Sort run stores them.
const std::vector<TCell>& TorusCells() {
  static const std::vector<TCell> Stored = [] {
    TBenchProgram program;
    program.Host.Panel = TorusPanel(447);
    program.Renderer.HideSort();
    const auto count = static_cast<std::size_t>(program.Renderer.LastRun().GridPoints);
    // The run leaves the store sorted; shuffle it back into walk-like disorder
    // with a fixed seed so every run of the benchmark sorts the same input.
    std::vector<TCell> stored(Cells, Cells + count);
    std::shuffle(stored.begin(), stored.end(), std::mt19937(447));
    return stored;
  }();
  return Stored;
}

void BM_SortCells(benchmark::State& state) {
  const std::vector<TCell>& input = TorusCells();
  const int n = static_cast<int>(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(input.begin(), input.end(), Cells);
    state.ResumeTiming();
    SortCells(0, n - 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdSortByKey(benchmark::State& state) {
  const std::vector<TCell>& input = TorusCells();
  const auto n = static_cast<std::ptrdiff_t>(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(input.begin(), input.end(), Cells);
    state.ResumeTiming();
    std::sort(Cells, Cells + n, [](const TCell& a, const TCell& b) { return a.Key < b.Key; });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_SortCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortByKey)->Unit(benchmark::kMillisecond);

}  // namespace
