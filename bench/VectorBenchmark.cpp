// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "bench/BenchScenes.h"
#include "graphics/VisiblePart.h"
#include "io/VectorFile.h"

namespace {

// The record of a Sort run of the torus part over 446 x 446 grid points:
// about 1.2 million triangles and lines.
const TPaintRecord& TorusRecord() {
  static const TPaintRecord Record = [] {
    TBenchProgram program;
    program.Texts = TorusPanel(446);
    TPaintRecord record;
    program.View.Record = &record;
    program.Renderer.Run(program.Request(TRunMethod::Sort));
    return record;
  }();
  return Record;
}

// Making the file's bytes (SVG as text, PDF through cairo), as --out name.svg or name.pdf
// does after the run: finding what stays visible, then encoding it;
// argument 0 is SVG, 1 PDF. The goal for SVG is under 2 s, for PDF 3 s
// with the run.
void BM_VectorFile(benchmark::State& state) {
  const TPaintRecord& record = TorusRecord();
  const TVectorFormat format = state.range(0) == 0 ? TVectorFormat::Svg : TVectorFormat::Pdf;
  std::string bytes;
  std::string problem;
  for (auto _ : state) benchmark::DoNotOptimize(EncodeVectorFile(record, format, bytes, problem));
  state.counters["primitives"] = static_cast<double>(record.Primitives.size());
  state.counters["megabytes"] = static_cast<double>(bytes.size()) / 1e6;
}

// Finding what stays visible alone: painting the record onto the samples
// and keeping the primitives that own one.
void BM_VisiblePart(benchmark::State& state) {
  const TPaintRecord& record = TorusRecord();
  std::size_t visible = 0;
  for (auto _ : state) visible = VisiblePart(record, {})->Primitives.size();
  state.counters["visible"] = static_cast<double>(visible);
}

BENCHMARK(BM_VisiblePart)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorFile)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
