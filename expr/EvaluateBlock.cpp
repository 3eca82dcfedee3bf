#include "expr/EvaluateBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/CheckedArithmetic.h"
#include "expr/MathFunctions.h"
#include "expr/Operations.h"

// The loops over lanes are built twice, for any x86-64 and for processors
// with AVX2, and the program loader picks the one the processor can run.
// Neither build may fuse a multiplication and an addition (the file is
// compiled with -ffp-contract=off, and AVX2 alone brings no FMA), so every
// lane rounds exactly as the single-point evaluation does.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define VANTORA_LANE_LOOP __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef VANTORA_LANE_LOOP
#define VANTORA_LANE_LOOP
#endif

// The lanes still being evaluated, 0 .. Count-1, and how the first lane
// beyond them failed. Lanes only ever drop out at the end: a failure found
// in lane i ends the evaluation of lane i and of every lane after it, since
// the outcome is the first failing lane and the values before it.
struct TBlockEvaluator::TActiveLanes {
  int Count = 0;
  TLaneFailure Failure;

  void StopAt(int lane, TLaneFailure failure) {
    if (lane >= Count) return;
    Count = lane;
    Failure = failure;
  }
  void StopAt(int lane, TMessage message) { StopAt(lane, TLaneFailure{message, std::nullopt}); }
};

namespace {

constexpr double Largest = std::numeric_limits<double>::max();

// The arithmetic that CheckedResult guards tells, from the same loop, whether
// any lane left the double range, so that the common pass reads the lanes
// only once; the search for the first such lane follows only when there is
// one.
#define VANTORA_CHECKED_LANES(Name, operation)                                    \
  VANTORA_LANE_LOOP bool Name(const double* a, const double* b, double* out, int n) { \
    std::int64_t any = 0;                                                       \
    for (int i = 0; i < n; ++i) {                                               \
      const double value = a[i] operation b[i];                                 \
      out[i] = value;                                                           \
      any |= !(std::fabs(value) <= Largest);                                    \
    }                                                                           \
    return any != 0;                                                            \
  }
VANTORA_CHECKED_LANES(AddLanes, +)
VANTORA_CHECKED_LANES(SubtractLanes, -)
VANTORA_CHECKED_LANES(MultiplyLanes, *)
VANTORA_CHECKED_LANES(DivideLanes, /)
#undef VANTORA_CHECKED_LANES

VANTORA_LANE_LOOP void NegateLanes(const double* a, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = -a[i];
}
VANTORA_LANE_LOOP void AbsLanes(const double* a, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = std::fabs(a[i]);
}
VANTORA_LANE_LOOP void SqrtLanes(const double* a, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = std::sqrt(a[i]);
}

// Whether any lane fails a test, by a plain vector loop; the search for the
// first such lane follows only when one does, which ends the block anyway.
VANTORA_LANE_LOOP bool AnyNonFinite(const double* v, int n) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) any |= !(std::fabs(v[i]) <= Largest);
  return any != 0;
}
VANTORA_LANE_LOOP bool AnyBelowTinyMagnitude(const double* v, int n) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) any |= std::fabs(v[i]) < Tiny;
  return any != 0;
}
VANTORA_LANE_LOOP bool AnyBelow(const double* v, int n, double limit) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) any |= v[i] < limit;
  return any != 0;
}
VANTORA_LANE_LOOP bool AnyBeyondTwoTo63(const double* v, int n) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) any |= std::fabs(v[i]) >= TwoTo63;
  return any != 0;
}
VANTORA_LANE_LOOP bool AnyBeyondOne(const double* v, int n) {
  std::int64_t any = 0;
  for (int i = 0; i < n; ++i) any |= std::fabs(v[i]) > 1;
  return any != 0;
}

template <typename TTest>
int FirstLane(const double* v, int n, TTest test) {
  for (int i = 0; i < n; ++i)
    if (test(v[i])) return i;
  return n;
}

// What CheckedResult raises for a value that is not finite.
TLaneFailure FaultOf(double value) {
  return {TMessage::None, std::isnan(value) ? TFaultKind::InvalidOperation : TFaultKind::Overflow};
}

int FirstNonFinite(const double* v, int n) {
  return FirstLane(v, n, [](double x) { return !(std::fabs(x) <= Largest); });
}
int FirstBelowTinyMagnitude(const double* v, int n) {
  if (!AnyBelowTinyMagnitude(v, n)) return n;
  return FirstLane(v, n, [](double x) { return std::fabs(x) < Tiny; });
}
int FirstBelow(const double* v, int n, double limit) {
  if (!AnyBelow(v, n, limit)) return n;
  return FirstLane(v, n, [limit](double x) { return x < limit; });
}
int FirstBeyondOne(const double* v, int n) {
  if (!AnyBeyondOne(v, n)) return n;
  return FirstLane(v, n, [](double x) { return std::fabs(x) > 1; });
}

// Applies a function of one value to every lane, each lane calling it for
// its own argument as the single-point evaluation does.
template <double (*Function)(double)>
void MapLanes(const double* in, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = Function(in[i]);
}

// Sine or cosine of every lane, by the row form of the maths functions;
// the rare rows with an argument of 2^63 or beyond go lane by lane, through
// the rule of Sine and Cosine for those.
template <void (*FunctionLanes)(const double*, double*, int), double (*Function)(double)>
void PeriodicLanes(const double* in, double* out, int n) {
  if (AnyBeyondTwoTo63(in, n)) {
    MapLanes<Function>(in, out, n);
    return;
  }
  FunctionLanes(in, out, n);
}

VANTORA_LANE_LOOP void DivideLanesUnchecked(const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] / b[i];
}

// Runs an operation of the single-point evaluation lane by lane, its
// message or raised fault taken as the failure of its lane. Returns the
// first failing lane, or n.
template <typename TOperation>
int LanesUntilFailure(int n, TLaneFailure& failure, TOperation operation) {
  for (int i = 0; i < n; ++i) {
    TMessage message = TMessage::None;
    try {
      operation(i, message);
    } catch (const TFloatingPointFault& fault) {
      failure = {TMessage::None, fault.Kind()};
      return i;
    }
    if (message != TMessage::None) {
      failure = {message, std::nullopt};
      return i;
    }
  }
  return n;
}

}  // namespace

void ReportLaneFailure(const TLaneFailure& failure, TMessage& message) {
  if (failure.Fault) RaiseFault(*failure.Fault);
  message = failure.Message;
}

TBlockEvaluator::TOperand TBlockEvaluator::Repeated(double value) {
  const int row = static_cast<int>(RepeatedRows.size() / BlockLanes);
  RepeatedRows.resize(RepeatedRows.size() + BlockLanes, value);
  return {TSource::Repeated, row};
}

TBlockEvaluator::TBlockEvaluator(const TPostfix& code) {
  // The stack of EvaluatePostfix, holding where each value would come from
  // instead of the value. Its shape does not depend on the values, so the
  // point where an operator runs out of operands is known here; the steps
  // stop there, and so does the single-point evaluation.
  std::vector<TOperand> stack;
  int depth = 0;
  for (const TPostfixItem& item : code.Items) {
    const char kind = item.Kind;
    if (kind == Kind::End) break;
    if (kind == Kind::Number) {
      stack.push_back(Repeated(item.Value));
    } else if (kind == 'R') {
      stack.push_back({TSource::R, 0});
    } else if (kind == 'S') {
      stack.push_back({TSource::S, 0});
    } else if (Kind::IsVariable(kind)) {
      const TOperand row = Repeated(0.0);
      LetterRows.push_back({row.Index, kind});
      stack.push_back(row);
    } else if (Kind::IsBinaryOperator(kind)) {
      if (stack.size() < 2) {
        BadShape = true;
        break;
      }
      TStep step{kind, {}, stack.back(), 0};
      stack.pop_back();
      step.First = stack.back();
      stack.pop_back();
      step.Target = static_cast<int>(stack.size());
      Steps.push_back(step);
      stack.push_back({TSource::Slot, step.Target});
    } else if (kind == Kind::UnaryMinus || Kind::IsFunction(kind)) {
      if (stack.empty()) {
        BadShape = true;
        break;
      }
      const TStep step{kind, stack.back(), {}, static_cast<int>(stack.size()) - 1};
      stack.pop_back();
      Steps.push_back(step);
      stack.push_back({TSource::Slot, step.Target});
    } else {
      BadShape = true;
      break;
    }
    depth = std::max(depth, static_cast<int>(stack.size()));
  }
  if (stack.size() != 1) BadShape = true;
  if (!BadShape) Result = stack.back();
  Stack.resize(static_cast<std::size_t>(depth) * BlockLanes);
}

const double* TBlockEvaluator::Lanes(TOperand operand, const double* r, const double* s) const {
  switch (operand.Source) {
  case TSource::Slot: return Stack.data() + static_cast<std::size_t>(operand.Index) * BlockLanes;
  case TSource::Repeated:
    return RepeatedRows.data() + static_cast<std::size_t>(operand.Index) * BlockLanes;
  case TSource::R: return r;
  case TSource::S: return s;
  }
  return r;
}

double* TBlockEvaluator::SlotLanes(int slot) {
  return Stack.data() + static_cast<std::size_t>(slot) * BlockLanes;
}

TBlockOutcome TBlockEvaluator::Evaluate(const TFormulaVariables& variables, const double* r,
                                        const double* s, int count, double* results) {
  for (const TLetterRow& letter : LetterRows) {
    double value = variables.VarZ;
    switch (letter.Letter) {
    case 'K': value = variables.VarK; break;
    case 'N': value = variables.VarN; break;
    case 'T': value = variables.VarT; break;
    case 'X': value = variables.VarX; break;
    case 'Y': value = variables.VarY; break;
    default: break;
    }
    std::fill_n(RepeatedRows.begin() + static_cast<std::ptrdiff_t>(letter.Row) * BlockLanes,
                BlockLanes, value);
  }
  for (int first = 0; first < count; first += BlockLanes) {
    const int lanes = std::min(BlockLanes, count - first);
    const TBlockOutcome block = EvaluateBlock(r + first, s + first, lanes, results + first);
    if (block.Completed < lanes) return {first + block.Completed, block.Failure};
  }
  return {count, {}};
}

TBlockOutcome TBlockEvaluator::EvaluateBlock(const double* r, const double* s, int lanes,
                                             double* results) {
  // A formula of the wrong shape fails in every lane, so the first lane is
  // all that decides the outcome.
  TActiveLanes active{BadShape ? std::min(lanes, 1) : lanes, {}};
  for (const TStep& step : Steps) {
    if (active.Count == 0) break;
    RunStep(step, r, s, active);
  }
  if (BadShape) {
    active.StopAt(0, TMessage::BadEvaluation);
  } else {
    std::copy_n(Lanes(Result, r, s), active.Count, results);
  }
  if (active.Count < lanes) return {active.Count, active.Failure};
  return {lanes, {}};
}

void TBlockEvaluator::RunStep(const TStep& step, const double* r, const double* s,
                              TActiveLanes& active) {
  const double* a = Lanes(step.First, r, s);
  double* out = SlotLanes(step.Target);
  // The tests that precede an operation drop the lanes from the first one
  // that fails them; the operation then runs on the lanes before it, and the
  // test of its result may drop more.
  const auto checkResult = [&](bool anyNonFinite) {
    if (!anyNonFinite) return;
    const int lane = FirstNonFinite(out, active.Count);
    if (lane < active.Count) active.StopAt(lane, FaultOf(out[lane]));
  };
  const auto stopAt = [&](int lane, TMessage message) { active.StopAt(lane, message); };
  const auto runUntilFailure = [&](auto operation) {
    TLaneFailure failure;
    const int lane = LanesUntilFailure(active.Count, failure, operation);
    if (lane < active.Count) active.StopAt(lane, failure);
  };

  switch (static_cast<unsigned char>(step.Kind)) {
  case '+':
    checkResult(AddLanes(a, Lanes(step.Second, r, s), out, active.Count));
    return;
  case '-':
    checkResult(SubtractLanes(a, Lanes(step.Second, r, s), out, active.Count));
    return;
  case '*':
    checkResult(MultiplyLanes(a, Lanes(step.Second, r, s), out, active.Count));
    return;
  case '/': {
    const double* b = Lanes(step.Second, r, s);
    stopAt(FirstBelowTinyMagnitude(b, active.Count), TMessage::DivisionByZero);
    checkResult(DivideLanes(a, b, out, active.Count));
    return;
  }
  case '^': {
    const double* b = Lanes(step.Second, r, s);
    runUntilFailure([&](int i, TMessage& message) {
      out[i] = CheckedResult(Power(a[i], b[i], message));
    });
    return;
  }
  case Kind::Code(Kind::UnaryMinus): NegateLanes(a, out, active.Count); return;
  case Kind::Code(Kind::Sin): PeriodicLanes<SinLanes, Sine>(a, out, active.Count); return;
  case Kind::Code(Kind::Cos): PeriodicLanes<CosLanes, Cosine>(a, out, active.Count); return;
  case Kind::Code(Kind::Exp):
    ExpLanes(a, out, active.Count);
    checkResult(AnyNonFinite(out, active.Count));
    return;
  case Kind::Code(Kind::Ln):
    stopAt(FirstBelow(a, active.Count, Tiny), TMessage::BadLogArgument);
    LogLanes(a, out, active.Count);
    return;
  case Kind::Code(Kind::ArcTan): ArcTanLanes(a, out, active.Count); return;
  case Kind::Code(Kind::Tan): {
    // The cosine goes to a row of its own: the sine may overwrite the
    // argument, whose slot the result takes.
    double* const cosine = Scratch.data();
    PeriodicLanes<CosLanes, Cosine>(a, cosine, active.Count);
    stopAt(FirstBelowTinyMagnitude(cosine, active.Count), TMessage::UndefinedTangent);
    PeriodicLanes<SinLanes, Sine>(a, out, active.Count);
    DivideLanesUnchecked(out, cosine, out, active.Count);
    return;
  }
  case Kind::Code(Kind::Sqr): checkResult(MultiplyLanes(a, a, out, active.Count)); return;
  case Kind::Code(Kind::Sqrt):
    stopAt(FirstBelow(a, active.Count, 0.0), TMessage::NegativeRoot);
    SqrtLanes(a, out, active.Count);
    return;
  case Kind::Code(Kind::Abs): AbsLanes(a, out, active.Count); return;
  case Kind::Code(Kind::ArcSin):
    stopAt(FirstBeyondOne(a, active.Count), TMessage::BadArcsin);
    MapLanes<ArcSine>(a, out, active.Count);
    return;
  case Kind::Code(Kind::ArcCos):
    stopAt(FirstBeyondOne(a, active.Count), TMessage::BadArccos);
    MapLanes<ArcCosine>(a, out, active.Count);
    return;
  case Kind::Code(Kind::Factorial):
    runUntilFailure([&](int i, TMessage& message) { out[i] = FactorialOf(a[i], message); });
    return;
  default: return;
  }
}
