// SPDX-License-Identifier: GPL-3.0-or-later
// Prints how the two methods grow with the grid: for n x n grid points, the
// time of a Sort run and of a Layers run through the headless host, on one
// thread and on all cores, the ratio of the two methods on one thread and
// the slabs Layers sweeps. Layers walks the grid once per slab and the slab
// count grows with n, so its time grows as n^3 against Sort's n^2 log n.
// With --csv the table comes as comma-separated values.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bench/BenchScenes.h"

namespace {

// The best of a few runs, fewer for the long ones.
double BestSeconds(TBenchProgram& program, TRunMethod method, int repeats) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    program.Renderer.Run(program.Request(method));
    best = std::min(best, program.Renderer.LastRun().Seconds);
  }
  return best;
}

struct TTimes {
  double Sort = 0.0;
  double Layers = 0.0;
  long long GridPoints = 0;
  long long Slabs = 0;
};

TTimes Measure(int points, int threads) {
  TBenchProgram program(threads);
  program.Texts = TorusPanel(points);
  const int repeats = points <= 100 ? 5 : points <= 200 ? 2 : 1;
  TTimes times;
  times.Sort = BestSeconds(program, TRunMethod::Sort, repeats);
  times.GridPoints = program.Renderer.LastRun().GridPoints;
  times.Layers = BestSeconds(program, TRunMethod::Layers, repeats);
  times.Slabs = program.Renderer.LastRun().Slabs;
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  const bool csv = argc > 1 && std::strcmp(argv[1], "--csv") == 0;
  const int cores = AllCores();
  const int sizes[] = {10, 20, 30, 50, 70, 100, 150, 200, 300, 447};
  if (csv) {
    std::printf("points,grid_points,sort_ms,layers_ms,sort_all_ms,layers_all_ms,ratio,slabs,cores\n");
  } else {
    std::printf("| grid | grid points | Sort ms, 1 thread | Sort ms, %d | Layers ms, 1 thread | Layers ms, %d | "
                "Layers / Sort | slabs |\n",
                cores, cores);
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  }
  for (const int n : sizes) {
    const TTimes one = Measure(n, 1);
    const TTimes all = Measure(n, cores);
    if (csv) {
      std::printf("%d,%lld,%.3f,%.3f,%.3f,%.3f,%.2f,%lld,%d\n", n, one.GridPoints, 1000 * one.Sort,
                  1000 * one.Layers, 1000 * all.Sort, 1000 * all.Layers, one.Layers / one.Sort, one.Slabs, cores);
    } else {
      std::printf("| %d x %d | %lld | %.1f | %.1f | %.1f | %.1f | %.1f | %lld |\n", n, n, one.GridPoints,
                  1000 * one.Sort, 1000 * all.Sort, 1000 * one.Layers, 1000 * all.Layers, one.Layers / one.Sort,
                  one.Slabs);
    }
    std::fflush(stdout);
  }
  return 0;
}
