#include <emmintrin.h>
#include <sleef.h>

#include "expr/MathKernelLanes.h"
#include "expr/MathKernels.h"

namespace {

__m128d Load(const double* p) { return _mm_loadu_pd(p); }
void Store(double* p, __m128d v) { _mm_storeu_pd(p, v); }

// One value through the vector function, in every lane, so that the form of
// one value and the row form share every operation.
template <auto Function>
double Scalar(double v) {
  return _mm_cvtsd_f64(Function(_mm_set1_pd(v)));
}

template <auto Function>
void Lanes(const double* in, double* out, int count) {
  ApplyToLanes<__m128d, 2, Load, Store, Function>(in, out, count);
}

}  // namespace

const TMathKernels Sse2Kernels = {
    "SSE2",
    Scalar<Sleef_cinz_sind2_u10sse2>,
    Scalar<Sleef_cinz_cosd2_u10sse2>,
    Scalar<Sleef_cinz_expd2_u10sse2>,
    Scalar<Sleef_cinz_logd2_u10sse2>,
    Scalar<Sleef_cinz_atand2_u10sse2>,
    Lanes<Sleef_cinz_sind2_u10sse2>,
    Lanes<Sleef_cinz_cosd2_u10sse2>,
    Lanes<Sleef_cinz_expd2_u10sse2>,
    Lanes<Sleef_cinz_logd2_u10sse2>,
    Lanes<Sleef_cinz_atand2_u10sse2>,
};
