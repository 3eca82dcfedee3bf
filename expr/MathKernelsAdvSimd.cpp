// SPDX-License-Identifier: GPL-3.0-or-later
#include <arm_neon.h>
#include <sleef.h>

#include "expr/MathKernelBuild.h"

// Two-lane FMA build from SLEEF's deterministic 1-ulp functions; one value fills both lanes, and a
// row's odd last lane is padded with ones.
const TMathKernels AdvSimdKernels =
    TMathKernelBuild<float64x2_t, Sleef_finz_sind2_u10advsimd, Sleef_finz_cosd2_u10advsimd,
                     Sleef_finz_expd2_u10advsimd, Sleef_finz_logd2_u10advsimd,
                     Sleef_finz_atand2_u10advsimd>::Kernels("AdvSIMD");
