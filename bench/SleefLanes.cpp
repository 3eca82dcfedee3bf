#include "bench/SleefLanes.h"

#include <immintrin.h>
#include <sleef.h>

namespace {

// The dispatching entry points pick SLEEF's AVX2 build at run time. SLEEF
// declares them with a const return type.
template <const __m256d (*Function)(__m256d)>
void Apply(const double* in, double* out, int count) {
  for (int i = 0; i < count; i += 4) _mm256_storeu_pd(out + i, Function(_mm256_loadu_pd(in + i)));
}

}  // namespace

void SleefSinLanes(const double* in, double* out, int count) { Apply<Sleef_sind4_u10>(in, out, count); }
void SleefCosLanes(const double* in, double* out, int count) { Apply<Sleef_cosd4_u10>(in, out, count); }
void SleefExpLanes(const double* in, double* out, int count) { Apply<Sleef_expd4_u10>(in, out, count); }
void SleefLogLanes(const double* in, double* out, int count) { Apply<Sleef_logd4_u10>(in, out, count); }
void SleefAtanLanes(const double* in, double* out, int count) { Apply<Sleef_atand4_u10>(in, out, count); }
void SleefTanLanes(const double* in, double* out, int count) { Apply<Sleef_tand4_u10>(in, out, count); }
