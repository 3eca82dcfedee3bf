// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "bench/BenchScenes.h"
#include "io/MeshFiles.h"
#include "render/SurfaceMesh.h"

namespace {

// Mesh export of the torus part over a 447 x 447 grid of points (446 x 446
// cells), as `vantora-render --mesh` does it after its run: the grid
// evaluated, welded and triangulated, and the file's bytes made. Writing
// the bytes to the disk is left out; the goal is under 0.5 s in all.
void BM_MeshGrid(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = TorusPanel(static_cast<int>(state.range(0)));
  TSurfaceGrid grid;
  for (auto _ : state) {
    program.Renderer.EvaluateGrid(program.Request(TRunMethod::Sort), grid);
    benchmark::DoNotOptimize(grid.Points.data());
  }
  state.counters["points"] = static_cast<double>(grid.Points.size());
}

void BM_MeshOfGrid(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = TorusPanel(static_cast<int>(state.range(0)));
  TSurfaceGrid grid;
  program.Renderer.EvaluateGrid(program.Request(TRunMethod::Sort), grid);
  const double thickness = static_cast<double>(state.range(1)) / 10;
  TMesh mesh;
  for (auto _ : state) {
    mesh = SurfaceMesh(grid, thickness).Mesh;
    benchmark::DoNotOptimize(mesh.Vertices.data());
  }
  state.counters["triangles"] = static_cast<double>(mesh.Triangles.size());
}

void BM_MeshBytes(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = TorusPanel(447);
  TSurfaceGrid grid;
  program.Renderer.EvaluateGrid(program.Request(TRunMethod::Sort), grid);
  const TMesh mesh = SurfaceMesh(grid, 0).Mesh;
  const auto format = static_cast<TMeshFormat>(state.range(0));
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string bytes = MeshBytes(mesh, format);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// The whole export: grid, mesh and bytes, OBJ being the largest file.
void BM_MeshExport(benchmark::State& state) {
  TBenchProgram program;
  program.Texts = TorusPanel(447);
  const auto format = static_cast<TMeshFormat>(state.range(0));
  for (auto _ : state) {
    TSurfaceGrid grid;
    program.Renderer.EvaluateGrid(program.Request(TRunMethod::Sort), grid);
    const std::string bytes = MeshBytes(SurfaceMesh(grid, 0).Mesh, format);
    benchmark::DoNotOptimize(bytes.data());
  }
}

BENCHMARK(BM_MeshGrid)->Arg(447)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshOfGrid)->Args({447, 0})->Args({447, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshBytes)
    ->Arg(static_cast<int>(TMeshFormat::Obj))
    ->Arg(static_cast<int>(TMeshFormat::Stl))
    ->Arg(static_cast<int>(TMeshFormat::Ply))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshExport)
    ->Arg(static_cast<int>(TMeshFormat::Obj))
    ->Arg(static_cast<int>(TMeshFormat::Stl))
    ->Unit(benchmark::kMillisecond);

}  // namespace
