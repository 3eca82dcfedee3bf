// The C library's functions, one lane at a time as the block evaluator calls
// them, against SLEEF's vectorised 1-ulp functions (four lanes of AVX2, its
// own run-time dispatch), on the arguments a surface walk gives them. Each
// SLEEF benchmark also counts, over a larger sample, how often its result
// differs in any bit from the C library's: the pictures allow no difference.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/SleefLanes.h"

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

void BM_SleefAvx2(benchmark::State& state, const TFunction& function) {
  if (!__builtin_cpu_supports("avx2")) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  const std::vector<double> sample = Arguments(function, SampleSize);
  std::vector<double> vector(sample.size());
  function.Vector(sample.data(), vector.data(), SampleSize);
  int differing = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double exact = function.Scalar(sample[i]);
    if (std::memcmp(&exact, &vector[i], sizeof exact) != 0) ++differing;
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
}

const TFunction Functions[] = {
    {"sin", [](double v) { return std::sin(v); }, SleefSinLanes, -7.0, 7.0},
    {"cos", [](double v) { return std::cos(v); }, SleefCosLanes, -7.0, 7.0},
    {"exp", [](double v) { return std::exp(v); }, SleefExpLanes, -20.0, 20.0},
    {"ln", [](double v) { return std::log(v); }, SleefLogLanes, 0.001, 100.0},
    {"arctan", [](double v) { return std::atan(v); }, SleefAtanLanes, -10.0, 10.0},
    {"tan", [](double v) { return std::tan(v); }, SleefTanLanes, -1.5, 1.5},
};

int RegisterAll() {
  for (const TFunction& function : Functions) {
    const std::string name = function.Name;
    benchmark::RegisterBenchmark(("CLibraryPerLane/" + name).c_str(), BM_CLibraryPerLane, function);
    benchmark::RegisterBenchmark(("SleefAvx2/" + name).c_str(), BM_SleefAvx2, function);
  }
  return 0;
}

const int Registered = RegisterAll();

}  // namespace
