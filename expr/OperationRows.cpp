// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/OperationRows.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "expr/MathFunctions.h"

// The loops over lanes are built twice on x86-64, for any such processor and
// for those with AVX2, and the program loader picks the one the processor
// can run. No build may fuse a multiplication and an addition (the file is
// compiled with -ffp-contract=off, and AVX2 alone brings no FMA), so every
// lane rounds exactly as the single-point evaluation does. Under
// ThreadSanitizer they are built once: the loader runs the chooser of a
// clone before the sanitizer's runtime is up, and its instrumented entry
// crashes there; both builds give the same bits, so nothing else changes.
#if defined(__x86_64__) && defined(__has_attribute) && !defined(__SANITIZE_THREAD__)
#if __has_attribute(target_clones)
#define VANTORA_LANE_LOOP __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef VANTORA_LANE_LOOP
#define VANTORA_LANE_LOOP
#endif

namespace {

constexpr double Largest = std::numeric_limits<double>::max();

bool IsNonFinite(double value) { return !(std::fabs(value) <= Largest); }

// out[i] = operation(a[i], b[i]), telling from the same loop whether any
// lane left the double range, so that the common pass reads the lanes only
// once; the search for the first such lane follows only when there is one.
template <typename TOperation>
[[gnu::always_inline]] inline bool CheckedLoop(const double* a, const double* b, double* out, int n,
                                               TOperation operation) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) {
    const double value = operation(a[i], b[i]);
    out[i] = value;
    any |= IsNonFinite(value);
  }
  return any != 0;
}

template <typename TOperation>
[[gnu::always_inline]] inline void PlainLoop(const double* a, double* out, int n, TOperation operation) {
  for (int i = 0; i < n; ++i) out[i] = operation(a[i]);
}

VANTORA_LANE_LOOP bool AnyNonFinite(const double* v, int n) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) any |= IsNonFinite(v[i]);
  return any != 0;
}
VANTORA_LANE_LOOP bool AnyBeyondTwoTo63(const double* v, int n) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) any |= std::fabs(v[i]) >= TwoTo63;
  return any != 0;
}

// Whether a comparison rule refuses any lane, by a plain vector loop over
// the rule's own test; the search for the first such lane follows only
// when one does, which ends the block anyway.
template <TDomainRule Rule>
[[gnu::always_inline]] inline bool AnyLaneRefused(const double* a, const double* b, int n) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) any |= Refuses(Rule, a[i], b[i]);
  return any != 0;
}
VANTORA_LANE_LOOP bool AnyRefused(TDomainRule rule, const double* a, const double* b, int n) {
  switch (rule) {
  case TDomainRule::DivisorNearZero: return AnyLaneRefused<TDomainRule::DivisorNearZero>(a, b, n);
  case TDomainRule::BelowTiny: return AnyLaneRefused<TDomainRule::BelowTiny>(a, b, n);
  case TDomainRule::Negative: return AnyLaneRefused<TDomainRule::Negative>(a, b, n);
  case TDomainRule::BeyondOne: return AnyLaneRefused<TDomainRule::BeyondOne>(a, b, n);
  default: return true;
  }
}

// Sine or cosine of every lane, by the row form of the maths functions;
// the rare rows with an argument of 2^63 or beyond go lane by lane, through
// the rule of Sine and Cosine for those.
template <void (*FunctionLanes)(const double*, double*, int), double (*Function)(double)>
void PeriodicLanes(const double* in, double* out, int n) {
  if (AnyBeyondTwoTo63(in, n)) {
    for (int i = 0; i < n; ++i) out[i] = Function(in[i]);
    return;
  }
  FunctionLanes(in, out, n);
}

VANTORA_LANE_LOOP void DivideLanesUnchecked(const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] / b[i];
}

// The loops of the row operations. Clang builds the clones of a loop
// correctly only for calls from its own file, so the functions other files
// call are plain ones that call these.
VANTORA_LANE_LOOP bool AddLanesLoop(const double* a, const double* b, double* out, int n) {
  return CheckedLoop(a, b, out, n, std::plus<>());
}
VANTORA_LANE_LOOP bool SubtractLanesLoop(const double* a, const double* b, double* out, int n) {
  return CheckedLoop(a, b, out, n, std::minus<>());
}
VANTORA_LANE_LOOP bool MultiplyLanesLoop(const double* a, const double* b, double* out, int n) {
  return CheckedLoop(a, b, out, n, std::multiplies<>());
}
VANTORA_LANE_LOOP bool DivideLanesLoop(const double* a, const double* b, double* out, int n) {
  return CheckedLoop(a, b, out, n, std::divides<>());
}
VANTORA_LANE_LOOP void NegateLanesLoop(const double* a, double* out, int n) {
  PlainLoop(a, out, n, std::negate<>());
}
VANTORA_LANE_LOOP void AbsLanesLoop(const double* a, double* out, int n) {
  PlainLoop(a, out, n, [](double v) { return std::fabs(v); });
}
VANTORA_LANE_LOOP void SqrtLanesLoop(const double* a, double* out, int n) {
  PlainLoop(a, out, n, [](double v) { return std::sqrt(v); });
}

// What CheckedResult raises for a value that is not finite.
TLaneFailure FaultOf(double value) {
  return {TMessage::None, std::isnan(value) ? TFaultKind::InvalidOperation : TFaultKind::Overflow};
}

}  // namespace

int FirstFault(const double* out, int n, bool anyNonFinite, TLaneFailure& failure) {
  if (!anyNonFinite) return n;
  for (int i = 0; i < n; ++i) {
    if (IsNonFinite(out[i])) {
      failure = FaultOf(out[i]);
      return i;
    }
  }
  return n;
}

bool AddLanes(const double* a, const double* b, double* out, int n) { return AddLanesLoop(a, b, out, n); }
bool SubtractLanes(const double* a, const double* b, double* out, int n) {
  return SubtractLanesLoop(a, b, out, n);
}
bool MultiplyLanes(const double* a, const double* b, double* out, int n) {
  return MultiplyLanesLoop(a, b, out, n);
}
bool DivideLanes(const double* a, const double* b, double* out, int n) {
  return DivideLanesLoop(a, b, out, n);
}
void NegateLanes(const double* a, double* out, int n) { NegateLanesLoop(a, out, n); }
void AbsLanes(const double* a, double* out, int n) { AbsLanesLoop(a, out, n); }
void SqrtLanes(const double* a, double* out, int n) { SqrtLanesLoop(a, out, n); }
bool SquareLanes(const double* a, const double*, double* out, int n) {
  return MultiplyLanesLoop(a, a, out, n);
}
bool CheckedExpLanes(const double* a, const double*, double* out, int n) {
  ExpLanes(a, out, n);
  return AnyNonFinite(out, n);
}
void SineLanes(const double* a, double* out, int n) { PeriodicLanes<SinLanes, Sine>(a, out, n); }
void CosineLanes(const double* a, double* out, int n) { PeriodicLanes<CosLanes, Cosine>(a, out, n); }
void TangentLanes(const double* a, double* out, int n) {
  // The cosine goes to a row of its own: the sine may overwrite the
  // argument, whose slot the result takes.
  double cosine[RowLanes];
  CosineLanes(a, cosine, n);
  SineLanes(a, out, n);
  DivideLanesUnchecked(out, cosine, out, n);
}

int FirstRefusedLane(TDomainRule rule, TMessage refusal, const double* a, const double* b, int n,
                     TLaneFailure& failure) {
  if (rule == TDomainRule::None) return n;
  if (IsComparison(rule) && !AnyRefused(rule, a, b, n)) return n;
  for (int i = 0; i < n; ++i) {
    try {
      if (Refuses(rule, a[i], b[i])) {
        failure = {refusal, std::nullopt};
        return i;
      }
    } catch (const TFloatingPointFault& fault) {
      failure = {TMessage::None, fault.Kind()};
      return i;
    }
  }
  return n;
}

int EachLane(double (*value)(double, double), const double* a, const double* b, double* out, int n,
             TLaneFailure& failure) {
  for (int i = 0; i < n; ++i) {
    try {
      out[i] = value(a[i], b[i]);
    } catch (const TFloatingPointFault& fault) {
      failure = {TMessage::None, fault.Kind()};
      return i;
    }
  }
  return n;
}

