#pragma once

// One build of the functions of MathFunctions.h: each function of one value
// with its row form. Every build lives in a file of its own, compiled for
// its instruction set.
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

// Runs on any x86-64 processor.
extern const TMathKernels Sse2Kernels;
// Runs only where the processor has AVX2 and FMA.
extern const TMathKernels Avx2Kernels;
