// SPDX-License-Identifier: GPL-3.0-or-later
// The C library's functions, one lane at a time, against the row form of the
// formula engine's maths functions (SLEEF's deterministic 1-ulp vector
// functions, in the build the processor runs), on the arguments a surface
// walk gives them. Each row benchmark also counts, over a larger sample, how
// often its result differs from the C library's, and by how many units in
// the last place at most.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "expr/MathFunctions.h"

namespace {

constexpr int Lanes = 128;
constexpr int SampleSize = 1 << 18;

using TScalarFunction = double (*)(double);
using TLanesFunction = void (*)(const double* in, double* out, int count);

struct TFunction {
  const char* Name;
  TScalarFunction Scalar;
  TLanesFunction Vector;
  double Low;
  double High;
};

// Arguments spread evenly over a range, as the steps of a walk are.
std::vector<double> Arguments(const TFunction& function, int count) {
  std::vector<double> values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    values[static_cast<std::size_t>(i)] = function.Low + (function.High - function.Low) * i / count;
  return values;
}

void BM_CLibraryPerLane(benchmark::State& state, const TFunction& function) {
  const std::vector<double> in = Arguments(function, Lanes);
  double out[Lanes];
  for (auto _ : state) {
    for (int i = 0; i < Lanes; ++i) out[i] = function.Scalar(in[static_cast<std::size_t>(i)]);
    benchmark::DoNotOptimize(out);
  }
  state.counters["per_lane"] = benchmark::Counter(
      Lanes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Doubles in order as integers, so that neighbouring doubles differ by 1.
std::int64_t Ordinal(double value) {
  std::int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits < 0 ? INT64_MIN - bits : bits;
}

void BM_EngineRows(benchmark::State& state, const TFunction& function) {
  const std::vector<double> sample = Arguments(function, SampleSize);
  std::vector<double> vector(sample.size());
  function.Vector(sample.data(), vector.data(), SampleSize);
  int differing = 0;
  std::int64_t widest = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double exact = function.Scalar(sample[i]);
    if (std::memcmp(&exact, &vector[i], sizeof exact) == 0) continue;
    ++differing;
    widest = std::max(widest, std::abs(Ordinal(exact) - Ordinal(vector[i])));
  }

  const std::vector<double> in = Arguments(function, Lanes);
  double out[Lanes];
  for (auto _ : state) {
    function.Vector(in.data(), out, Lanes);
    benchmark::DoNotOptimize(out);
  }
  state.counters["per_lane"] = benchmark::Counter(
      Lanes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["differ_%"] = 100.0 * differing / SampleSize;
  state.counters["max_ulps"] = static_cast<double>(widest);
  state.SetLabel(MathInstructionSet());
}

const TFunction Functions[] = {
    {"sin", [](double v) { return std::sin(v); }, SinLanes, -7.0, 7.0},
    {"cos", [](double v) { return std::cos(v); }, CosLanes, -7.0, 7.0},
    {"exp", [](double v) { return std::exp(v); }, ExpLanes, -20.0, 20.0},
    {"ln", [](double v) { return std::log(v); }, LogLanes, 0.001, 100.0},
    {"arctan", [](double v) { return std::atan(v); }, ArcTanLanes, -10.0, 10.0},
};

int RegisterAll() {
  for (const TFunction& function : Functions) {
    const std::string name = function.Name;
    benchmark::RegisterBenchmark(("CLibraryPerLane/" + name).c_str(), BM_CLibraryPerLane, function);
    benchmark::RegisterBenchmark(("EngineRows/" + name).c_str(), BM_EngineRows, function);
  }
  return 0;
}

const int Registered = RegisterAll();

}  // namespace
