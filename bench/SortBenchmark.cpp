// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <random>
#include <vector>

#include "bench/BenchScenes.h"
#include "render/Cells.h"
#include "render/Walk.h"

namespace {

// Realistic keys: those of the 447 x 447 torus as a Sort run stores them.
const std::vector<double>& TorusKeys() {
  static const std::vector<double> Stored = [] {
    TBenchProgram program;
    program.Texts = TorusPanel(447);
    program.Renderer.Run(program.Request(TRunMethod::Sort));
    const auto count = static_cast<std::size_t>(program.Renderer.LastRun().GridPoints);
    // The run leaves the keys sorted; shuffle them back into walk-like
    // disorder with a fixed seed so every run of the benchmark sorts the
    // same input.
    const TCellStore& store = program.Renderer.CellStore();
    std::vector<double> stored(store.Keys, store.Keys + count);
    std::shuffle(stored.begin(), stored.end(), std::mt19937(447));
    return stored;
  }();
  return Stored;
}

// The store as a run leaves it before the sort: the keys, and the cell
// numbers in the order of the walk.
void StoreKeys(TCellStore& store, const std::vector<double>& keys) {
  std::copy(keys.begin(), keys.end(), store.Keys);
  std::iota(store.Order, store.Order + keys.size(), 0);
}

template <void (*Sort)(TCellStore&, int, int)>
void SortTorusKeys(benchmark::State& state) {
  const std::vector<double>& input = TorusKeys();
  const int n = static_cast<int>(input.size());
  TCellMemory memory;
  TCellStore& store = memory.Store();
  for (auto _ : state) {
    state.PauseTiming();
    StoreKeys(store, input);
    state.ResumeTiming();
    Sort(store, 0, n - 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// As the runs sort, the large partitions scanning in blocks.
void BM_SortCells(benchmark::State& state) { SortTorusKeys<&SortCells>(state); }

// Every partition scanning key by key, for the same order.
void BM_SortCellsKeyByKey(benchmark::State& state) { SortTorusKeys<&SortCellsKeyByKey>(state); }

// The library's sort over the same keys and cell numbers, as pairs.
void BM_StdSortByKey(benchmark::State& state) {
  const std::vector<double>& input = TorusKeys();
  const auto n = static_cast<int>(input.size());
  std::vector<std::pair<double, std::int32_t>> pairs(input.size());
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < n; ++k) pairs[static_cast<std::size_t>(k)] = {input[static_cast<std::size_t>(k)], k};
    state.ResumeTiming();
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_SortCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortCellsKeyByKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSortByKey)->Unit(benchmark::kMillisecond);

}  // namespace
