// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "expr/MathFunctions.h"
#include "expr/MathKernels.h"

namespace {

// One function in four forms: the dispatching one, the scalar and row members of a kernel build,
// and the C library reference.
struct TFunction {
  const char* Name;
  double (*Ours)(double);
  TMathKernels::TScalar TMathKernels::*Scalar;
  TMathKernels::TLanes TMathKernels::*Lanes;
  double (*CLibrary)(double);
  // The least argument the formula language hands it: ln refuses any below
  // 1e-15.
  double Least = std::numeric_limits<double>::lowest();
};

// Only ln sets Least, so the other functions are tested on negative arguments and zero as well.
const TFunction Functions[] = {
    {"sin", SinOf, &TMathKernels::Sin, &TMathKernels::SinLanes, [](double v) { return std::sin(v); }},
    {"cos", CosOf, &TMathKernels::Cos, &TMathKernels::CosLanes, [](double v) { return std::cos(v); }},
    {"exp", ExpOf, &TMathKernels::Exp, &TMathKernels::ExpLanes, [](double v) { return std::exp(v); }},
    {"ln", LogOf, &TMathKernels::Log, &TMathKernels::LogLanes, [](double v) { return std::log(v); },
     1e-15},
    {"arctan", ArcTanOf, &TMathKernels::ArcTan, &TMathKernels::ArcTanLanes,
     [](double v) { return std::atan(v); }},
};

// Arguments the runs meet (grid values and whole multiples of pi/2, where
// sine and cosine pass 0) and far beyond: every binary magnitude, the ends
// of the double range, random bit patterns.
std::vector<double> Arguments(double least) {
  std::vector<double> values;
  for (int i = -2000; i <= 2000; ++i) values.push_back(i * 0.0141);
  // Multiples of the double nearest pi/2, where sine and cosine come close to zero.
  for (int k = -64; k <= 64; ++k) values.push_back(k * 1.5707963267948966);
  // ldexp(1.37, e) steps through the binary exponents 3 at a time, from the denormal range to the
  // top, with both signs.
  for (int e = -1074; e <= 1023; e += 3) {
    values.push_back(std::ldexp(1.37, e));
    values.push_back(-std::ldexp(1.37, e));
  }
  values.push_back(std::numeric_limits<double>::max());
  values.push_back(std::numeric_limits<double>::lowest());
  // The fixed seed makes the random arguments identical on every run, so a failure can be
  // reproduced.
  std::mt19937_64 random(12345);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) values.push_back(value);
  }
  // For ln this drops negative numbers, zero and the tiny positive values below 1e-15.
  std::erase_if(values, [least](double value) { return value < least; });
  return values;
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The builds this processor can run.
std::vector<const TMathKernels*> RunnableKernels() {
  // The portable build is always included. On x86-64, SSE2 is always added, and the AVX2 build
  // only when FMA is also present.
  std::vector<const TMathKernels*> kernels{&PortableKernels};
#if defined(__x86_64__)
  kernels.push_back(&Sse2Kernels);
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) kernels.push_back(&Avx2Kernels);
  if (__builtin_cpu_supports("avx512f")) kernels.push_back(&Avx512Kernels);
#elif defined(__aarch64__)
  kernels.push_back(&AdvSimdKernels);
#endif
  return kernels;
}

// Counts the arguments for which two builds give other bits, reporting the
// first few.
[[maybe_unused]] int CountDiffering(const TMathKernels& one, const TMathKernels& other) {
  int differing = 0;
  for (const TFunction& function : Functions) {
    for (const double v : Arguments(function.Least)) {
      const double a = (one.*function.Scalar)(v);
      const double b = (other.*function.Scalar)(v);
      // Every difference is counted, but only the first three are reported.
      if (Bits(a) != Bits(b) && ++differing <= 3)
        ADD_FAILURE() << function.Name << "(" << v << "): " << one.InstructionSet << " " << a << ", "
                      << other.InstructionSet << " " << b;
    }
  }
  return differing;
}

TEST(MathFunctions, TheRowFormGivesEachLaneTheBitsOfTheFormOfOneValue) {
  for (const TMathKernels* kernels : RunnableKernels()) {
    for (const TFunction& function : Functions) {
      SCOPED_TRACE(std::string(kernels->InstructionSet) + " " + function.Name);
      const std::vector<double> in = Arguments(function.Least);
      std::vector<double> out(in.size());
      (kernels->*function.Lanes)(in.data(), out.data(), static_cast<int>(in.size()));
      int differing = 0;
      for (std::size_t i = 0; i < in.size(); ++i) {
        const double expected = (kernels->*function.Scalar)(in[i]);
        if (Bits(out[i]) != Bits(expected) && ++differing <= 3)
          ADD_FAILURE() << "argument " << in[i] << ": " << out[i] << " against " << expected;
      }
      EXPECT_EQ(differing, 0);
    }
  }
}

// Counts 0 to 9 cover rows shorter and longer than a vector of every build. Slots from count up to
// 11 keep the -7 filler, which shows nothing past count is written, including when input and
// output are the same row.
TEST(MathFunctions, RowsOfAnyLengthAndInPlaceLeaveNoLaneOutAndTouchNothingBeyond) {
  for (const TMathKernels* kernels : RunnableKernels()) {
    SCOPED_TRACE(kernels->InstructionSet);
    for (int count = 0; count <= 9; ++count) {
      std::vector<double> row(12, -7.0);
      for (int i = 0; i < count; ++i) row[static_cast<std::size_t>(i)] = 0.3 * i + 0.1;
      const std::vector<double> arguments = row;
      kernels->SinLanes(row.data(), row.data(), count);
      for (int i = 0; i < 12; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(row[at], i < count ? kernels->Sin(arguments[at]) : -7.0) << count << " " << i;
      }
    }
  }
}

// Doubles in order as integers, so that neighbouring doubles differ by 1.
std::int64_t Ordinal(double value) {
  const auto bits = std::bit_cast<std::int64_t>(value);
  // Negative doubles are mirrored below zero so that the integers order the same way as the
  // doubles. -0.0 maps to 0, like +0.0, and the smallest negative denormal maps to -1.
  return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
}

TEST(MathFunctions, DifferFromTheCLibraryInTheLastBitAtMost) {
  for (const TFunction& function : Functions) {
    SCOPED_TRACE(function.Name);
    for (const double v : Arguments(function.Least)) {
      const double ours = function.Ours(v);
      const double theirs = function.CLibrary(v);
      // When the C library returns an infinity, ours must be the same infinity rather than a
      // neighbour of it.
      if (std::isinf(theirs)) {
        EXPECT_EQ(ours, theirs) << v;
        continue;
      }
      // A difference of at most 1 in ordinal means the two results are equal or adjacent doubles.
      const std::int64_t apart = Ordinal(ours) - Ordinal(theirs);
      EXPECT_LE(std::abs(apart), 1) << v << ": " << ours << " against " << theirs;
    }
  }
}

// The builds that may run in place of each other give the same bits: the
// portable build those without FMA, and on x86-64 the AVX-512 build those of
// AVX2, which it replaces where the processor has both.
TEST(MathFunctions, BuildsThatStandInForEachOtherAgreeBitForBit) {
#if defined(__x86_64__)
  // Neither build uses FMA, so they must agree exactly.
  EXPECT_EQ(CountDiffering(PortableKernels, Sse2Kernels), 0);
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
    EXPECT_EQ(CountDiffering(Avx512Kernels, Avx2Kernels), 0);
  }
#else
  GTEST_SKIP() << "one build with FMA on this processor";
#endif
}

TEST(MathFunctions, RunTheBuildTheProcessorOffers) {
#if defined(__x86_64__)
  // The choice follows the order the dispatcher uses: AVX-512 first, then AVX2 with FMA, then
  // SSE2.
  const TMathKernels& offered = __builtin_cpu_supports("avx512f") ? Avx512Kernels
                                : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")
                                    ? Avx2Kernels
                                    : Sse2Kernels;
#elif defined(__aarch64__)
  const TMathKernels& offered = AdvSimdKernels;
#else
  const TMathKernels& offered = PortableKernels;
#endif
  EXPECT_STREQ(MathInstructionSet(), offered.InstructionSet);
  // SinOf must route to the build whose name MathInstructionSet reports, shown by identical bits.
  EXPECT_EQ(Bits(SinOf(0.7)), Bits(offered.Sin(0.7)));
}

}  // namespace
