#pragma once

// SLEEF's 1-ulp double functions over an array, four lanes at a time, built
// apart for AVX2 (its vector types are declared only there). Call only where
// the processor has AVX2; `count` is a multiple of 4.
void SleefSinLanes(const double* in, double* out, int count);
void SleefCosLanes(const double* in, double* out, int count);
void SleefExpLanes(const double* in, double* out, int count);
void SleefLogLanes(const double* in, double* out, int count);
void SleefAtanLanes(const double* in, double* out, int count);
void SleefTanLanes(const double* in, double* out, int count);
