// SPDX-License-Identifier: GPL-3.0-or-later
#include <emmintrin.h>
#include <sleef.h>

#include "expr/MathKernelBuild.h"

// Two-lane build from SLEEF's deterministic non-FMA functions, the fallback on an x86-64 without
// AVX-512F and without AVX2 with FMA.
const TMathKernels Sse2Kernels =
    TMathKernelBuild<__m128d, Sleef_cinz_sind2_u10sse2, Sleef_cinz_cosd2_u10sse2,
                     Sleef_cinz_expd2_u10sse2, Sleef_cinz_logd2_u10sse2,
                     Sleef_cinz_atand2_u10sse2>::Kernels("SSE2");
