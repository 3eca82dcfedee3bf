// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One build of the functions of MathFunctions.h: each function of one value
// with its row form. Every build lives in a file of its own, compiled for
// its instruction set, and is only its table (MathKernelBuild.h).
struct TMathKernels {
  using TScalar = double (*)(double);
  using TLanes = void (*)(const double*, double*, int);

  const char* InstructionSet;
  TScalar Sin;
  TScalar Cos;
  TScalar Exp;
  TScalar Log;
  TScalar ArcTan;
  TLanes SinLanes;
  TLanes CosLanes;
  TLanes ExpLanes;
  TLanes LogLanes;
  TLanes ArcTanLanes;
};

// SLEEF's scalar C build without FMA: runs on any processor, and gives the
// bits of the builds without FMA (SSE2).
extern const TMathKernels PortableKernels;

#if defined(__x86_64__)
// Runs on any x86-64 processor.
extern const TMathKernels Sse2Kernels;
// Runs only where the processor has AVX2 and FMA.
extern const TMathKernels Avx2Kernels;
// Runs only where the processor has AVX-512F.
extern const TMathKernels Avx512Kernels;
#elif defined(__aarch64__)
// AdvSIMD with FMA, which every arm64 processor has.
extern const TMathKernels AdvSimdKernels;
#endif
