// SPDX-License-Identifier: GPL-3.0-or-later
#include <immintrin.h>
#include <sleef.h>

#include "expr/MathKernelBuild.h"

// Eight-lane FMA build from SLEEF's deterministic 1-ulp functions; a row tail shorter than eight
// lanes is padded with ones.
const TMathKernels Avx512Kernels =
    TMathKernelBuild<__m512d, Sleef_finz_sind8_u10avx512f, Sleef_finz_cosd8_u10avx512f,
                     Sleef_finz_expd8_u10avx512f, Sleef_finz_logd8_u10avx512f,
                     Sleef_finz_atand8_u10avx512f>::Kernels("AVX-512");
