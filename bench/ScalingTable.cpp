// Prints how the two methods grow with the grid: for n x n grid points, the
// time of a Sort run and of a Layers run through the headless host, their
// ratio and the slabs Layers sweeps. Layers walks the grid once per slab and
// the slab count grows with n, so its time grows as n^3 against Sort's
// n^2 log n. With --csv the table comes as comma-separated values.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bench/BenchScenes.h"

namespace {

// The best of a few runs, fewer for the long ones.
double BestSeconds(TBenchProgram& program, TRunOutcome (TRenderer::*method)(), int repeats) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    (program.Renderer.*method)();
    best = std::min(best, program.Renderer.LastRun().Seconds);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const bool csv = argc > 1 && std::strcmp(argv[1], "--csv") == 0;
  const int sizes[] = {10, 20, 30, 50, 70, 100, 150, 200, 300, 447};
  if (csv) {
    std::printf("points,grid_points,sort_ms,layers_ms,ratio,slabs\n");
  } else {
    std::printf("| grid | grid points | Sort ms | Layers ms | Layers / Sort | slabs |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|\n");
  }
  for (const int n : sizes) {
    TBenchProgram program;
    program.Host.Panel = TorusPanel(n);
    const int repeats = n <= 100 ? 5 : n <= 200 ? 2 : 1;
    const double sort = BestSeconds(program, &TRenderer::HideSort, repeats);
    const long long gridPoints = program.Renderer.LastRun().GridPoints;
    const double layers = BestSeconds(program, &TRenderer::HideLayers, repeats);
    const long long slabs = program.Renderer.LastRun().Slabs;
    if (csv) {
      std::printf("%d,%lld,%.3f,%.3f,%.2f,%lld\n", n, gridPoints, 1000 * sort, 1000 * layers,
                  layers / sort, slabs);
    } else {
      std::printf("| %d x %d | %lld | %.1f | %.1f | %.1f | %lld |\n", n, n, gridPoints, 1000 * sort,
                  1000 * layers, layers / sort, slabs);
    }
    std::fflush(stdout);
  }
  return 0;
}
