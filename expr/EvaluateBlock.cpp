// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/EvaluateBlock.h"

#include <algorithm>

#include "expr/Operations.h"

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
    } else if (OperationOf(kind) != nullptr) {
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
  // The constructor made steps only of kinds the table holds.
  const TOperation& operation = *OperationOf(step.Kind);
  const double* a = Lanes(step.First, r, s);
  // A function reads its argument for both operands and ignores the second.
  const double* b = operation.Operands == 2 ? Lanes(step.Second, r, s) : a;
  double* out = SlotLanes(step.Target);
  // The domain rule drops the lanes from the first one it refuses; the
  // operation then runs on the lanes before it, and a fault of its result
  // may drop more.
  TLaneFailure failure;
  if (operation.Domain != TDomainRule::None) {
    const int lane = FirstRefusedLane(operation.Domain, operation.Refusal, a, b, active.Count, failure);
    if (lane < active.Count) active.StopAt(lane, failure);
    if (active.Count == 0) return;
  }
  const int lane = operation.Row != nullptr ? operation.Row(a, b, out, active.Count, failure)
                                            : EachLane(operation.Value, a, b, out, active.Count, failure);
  if (lane < active.Count) active.StopAt(lane, failure);
}
