#include <immintrin.h>
#include <sleef.h>

#include "expr/MathKernelLanes.h"
#include "expr/MathKernels.h"

namespace {

__m256d Load(const double* p) { return _mm256_loadu_pd(p); }
void Store(double* p, __m256d v) { _mm256_storeu_pd(p, v); }

// One value through the vector function, in every lane, so that the form of
// one value and the row form share every operation.
template <auto Function>
double Scalar(double v) {
  return _mm256_cvtsd_f64(Function(_mm256_set1_pd(v)));
}

template <auto Function>
void Lanes(const double* in, double* out, int count) {
  ApplyToLanes<__m256d, 4, Load, Store, Function>(in, out, count);
}

}  // namespace

const TMathKernels Avx2Kernels = {
    "AVX2",
    Scalar<Sleef_finz_sind4_u10avx2>,
    Scalar<Sleef_finz_cosd4_u10avx2>,
    Scalar<Sleef_finz_expd4_u10avx2>,
    Scalar<Sleef_finz_logd4_u10avx2>,
    Scalar<Sleef_finz_atand4_u10avx2>,
    Lanes<Sleef_finz_sind4_u10avx2>,
    Lanes<Sleef_finz_cosd4_u10avx2>,
    Lanes<Sleef_finz_expd4_u10avx2>,
    Lanes<Sleef_finz_logd4_u10avx2>,
    Lanes<Sleef_finz_atand4_u10avx2>,
};
