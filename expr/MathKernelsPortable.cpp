// SPDX-License-Identifier: GPL-3.0-or-later
#include <sleef.h>

#include "expr/MathKernelBuild.h"

// With double as the vector type, Width is 1, so rows never take the padded tail and one value
// passes straight through.
const TMathKernels PortableKernels =
    TMathKernelBuild<double, Sleef_cinz_sind1_u10purec, Sleef_cinz_cosd1_u10purec,
                     Sleef_cinz_expd1_u10purec, Sleef_cinz_logd1_u10purec,
                     Sleef_cinz_atand1_u10purec>::Kernels("portable");
