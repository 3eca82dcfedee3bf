// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>
#include <sleef.h>

#include "expr/MathKernelBuild.h"

// Four-lane FMA build from SLEEF's deterministic 1-ulp functions, chosen only where the processor
// reports both AVX2 and FMA.
const TMathKernels Avx2Kernels =
    TMathKernelBuild<__m256d, Sleef_finz_sind4_u10avx2, Sleef_finz_cosd4_u10avx2,
                     Sleef_finz_expd4_u10avx2, Sleef_finz_logd4_u10avx2,
                     Sleef_finz_atand4_u10avx2>::Kernels("AVX2");
