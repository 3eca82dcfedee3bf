// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sine, cosine, exponential, logarithm and arctangent of the formula
// language, from SLEEF's functions accurate to 1 ulp, in two forms: one
// value at a time, for the evaluation of one point, and a row of lanes at
// a time, for the evaluation of a block. The two forms give the same bits
// for the same argument, so a block agrees with the evaluation of its
// points one by one.
//
// SLEEF's deterministic builds are used, whose result for a lane depends on
// that lane's argument alone (its other builds take a different path for
// a whole vector when one lane is large, which changes the last bit of the
// others). The form of one value runs the same vector function with the
// value in every lane.
//
// The build is chosen once, from what the processor offers: AVX2 with FMA
// where it has them, SSE2 (which every x86-64 has) otherwise. The two
// builds may differ in a last bit, as the C library's own FMA and plain
// builds do.

double SinOf(double v);
double CosOf(double v);
double ExpOf(double v);
double LogOf(double v);
double ArcTanOf(double v);

// out[i] = F(in[i]) for i < count; `in` and `out` may be the same row.
void SinLanes(const double* in, double* out, int count);
void CosLanes(const double* in, double* out, int count);
void ExpLanes(const double* in, double* out, int count);
void LogLanes(const double* in, double* out, int count);
void ArcTanLanes(const double* in, double* out, int count);

// Which of the two builds runs here: "AVX2" or "SSE2".
const char* MathInstructionSet();
