#include "expr/OperationRows.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "expr/MathFunctions.h"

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

VANTORA_LANE_LOOP bool AddLanes(const double* a, const double* b, double* out, int n) {
  return CheckedLoop(a, b, out, n, std::plus<>());
}
VANTORA_LANE_LOOP bool SubtractLanes(const double* a, const double* b, double* out, int n) {
  return CheckedLoop(a, b, out, n, std::minus<>());
}
VANTORA_LANE_LOOP bool MultiplyLanes(const double* a, const double* b, double* out, int n) {
  return CheckedLoop(a, b, out, n, std::multiplies<>());
}
VANTORA_LANE_LOOP bool DivideLanes(const double* a, const double* b, double* out, int n) {
  return CheckedLoop(a, b, out, n, std::divides<>());
}
bool SquareLanes(const double* a, const double*, double* out, int n) {
  return MultiplyLanes(a, a, out, n);
}
bool CheckedExpLanes(const double* a, const double*, double* out, int n) {
  ExpLanes(a, out, n);
  return AnyNonFinite(out, n);
}
VANTORA_LANE_LOOP void NegateLanes(const double* a, double* out, int n) {
  PlainLoop(a, out, n, std::negate<>());
}
VANTORA_LANE_LOOP void AbsLanes(const double* a, double* out, int n) {
  PlainLoop(a, out, n, [](double v) { return std::fabs(v); });
}
VANTORA_LANE_LOOP void SqrtLanes(const double* a, double* out, int n) {
  PlainLoop(a, out, n, [](double v) { return std::sqrt(v); });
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

