// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstring>

#include "expr/MathKernels.h"

// A vector type as a template argument loses its may_alias attribute; the
// lanes here move only by memcpy, which needs none. Only the kernel files,
// which include this last, see this.
#pragma GCC diagnostic ignored "-Wignored-attributes"

// A build of the kernels from the vector functions of one instruction set:
// each function of one value runs the vector function with the value in
// every lane, so that the form of one value and the row form share every
// operation. Each instruction-set file instantiates it with its vector type
// and its functions, compiled for its instructions. TVector is a vector of
// doubles, or double itself for a scalar build; its lanes move by memcpy,
// which the compiler makes the build's own loads and stores.
template <typename TVector, auto Sin, auto Cos, auto Exp, auto Log, auto ArcTan>
struct TMathKernelBuild {
  static constexpr std::size_t Width = sizeof(TVector) / sizeof(double);

  static TVector Load(const double* lanes) {
    TVector vector;
    std::memcpy(&vector, lanes, sizeof vector);
    return vector;
  }
  static void Store(double* lanes, TVector vector) { std::memcpy(lanes, &vector, sizeof vector); }

  template <auto Function>
  static double Scalar(double value) {
    double lanes[Width];
    for (double& lane : lanes) lane = value;
    Store(lanes, Function(Load(lanes)));
    return lanes[0];
  }

  // Whole vectors straight from the row, and the last few lanes through a
  // vector padded with ones, an argument every function takes.
  template <auto Function>
  static void Lanes(const double* in, double* out, int count) {
    constexpr int width = static_cast<int>(Width);
    int i = 0;
    for (; i + width <= count; i += width) Store(out + i, Function(Load(in + i)));
    if (i == count) return;
    double padded[Width];
    for (double& lane : padded) lane = 1.0;
    for (int lane = 0; i + lane < count; ++lane) padded[lane] = in[i + lane];
    Store(padded, Function(Load(padded)));
    for (int lane = 0; i + lane < count; ++lane) out[i + lane] = padded[lane];
  }

  static constexpr TMathKernels Kernels(const char* instructionSet) {
    return {instructionSet, Scalar<Sin>,  Scalar<Cos>,  Scalar<Exp>,  Scalar<Log>,    Scalar<ArcTan>,
            Lanes<Sin>,     Lanes<Cos>,   Lanes<Exp>,   Lanes<Log>,   Lanes<ArcTan>};
  }
};
