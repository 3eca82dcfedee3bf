// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/MathFunctions.h"

#include "expr/MathKernels.h"

namespace {

// Widest build first: AVX-512F alone suffices, AVX2 counts only together with FMA, and SSE2 is the
// fallback; arm64 always gets AdvSIMD, other targets the scalar portable build.
const TMathKernels& ChooseKernels() {
#if defined(__x86_64__)
  // Fills in the processor data that the feature tests read, which may not be ready yet when this
  // runs during static construction.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return Avx512Kernels;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return Avx2Kernels;
  return Sse2Kernels;
#elif defined(__aarch64__)
  return AdvSimdKernels;
#else
  return PortableKernels;
#endif
}

// Chosen at the first call, whenever that comes, even from another
// static object's construction.
const TMathKernels& Kernels() {
  // Initialized once, even under concurrent first calls, so every caller sees the same table.
  static const TMathKernels& chosen = ChooseKernels();
  return chosen;
}

}  // namespace

double SinOf(double v) { return Kernels().Sin(v); }
double CosOf(double v) { return Kernels().Cos(v); }
double ExpOf(double v) { return Kernels().Exp(v); }
double LogOf(double v) { return Kernels().Log(v); }
double ArcTanOf(double v) { return Kernels().ArcTan(v); }

void SinLanes(const double* in, double* out, int count) { Kernels().SinLanes(in, out, count); }
void CosLanes(const double* in, double* out, int count) { Kernels().CosLanes(in, out, count); }
void ExpLanes(const double* in, double* out, int count) { Kernels().ExpLanes(in, out, count); }
void LogLanes(const double* in, double* out, int count) { Kernels().LogLanes(in, out, count); }
void ArcTanLanes(const double* in, double* out, int count) { Kernels().ArcTanLanes(in, out, count); }

// The chosen table's name, such as "AVX2" or "AVX-512".
const char* MathInstructionSet() { return Kernels().InstructionSet; }
