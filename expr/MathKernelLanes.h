#pragma once

// The row form of a function from its vector form: whole vectors straight
// from the row, and the last few lanes through a vector padded with ones,
// an argument every function takes. Included by each build of the kernels,
// with the build's vector type and its load and store.
template <typename TVector, int Width, TVector (*Load)(const double*), void (*Store)(double*, TVector),
          auto Function>
void ApplyToLanes(const double* in, double* out, int count) {
  int i = 0;
  for (; i + Width <= count; i += Width) Store(out + i, Function(Load(in + i)));
  if (i == count) return;
  double padded[static_cast<unsigned>(Width)];
  for (double& lane : padded) lane = 1.0;
  for (int lane = 0; i + lane < count; ++lane) padded[lane] = in[i + lane];
  Store(padded, Function(Load(padded)));
  for (int lane = 0; i + lane < count; ++lane) out[i + lane] = padded[lane];
}
