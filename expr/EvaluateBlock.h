// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "expr/FormulaVariables.h"
#include "expr/LaneFailure.h"
#include "expr/Messages.h"
#include "expr/OperationRows.h"
#include "expr/Postfix.h"

// How a block evaluation ended. The lanes before `Completed` hold exactly
// the values EvaluatePostfix gives for them. When `Completed` is below the
// lane count, that lane is the first one (in lane order) whose evaluation
// failed, and `Failure` tells how; the lanes after it are not evaluated.
struct TBlockOutcome {
  int Completed = 0;
  TLaneFailure Failure;
};

// Ends a failed evaluation the way EvaluatePostfix would have ended it at
// that point: raises the fault, or sets `message`.
void ReportLaneFailure(const TLaneFailure& failure, TMessage& message);

// Evaluates one compiled formula at many points at once: R and S differ from
// lane to lane, the other letters are those of one TFormulaVariables. The
// formula is taken apart once, when the evaluator is made; an evaluation
// then treats each item once for a whole block of lanes, so that the cost of
// telling the items apart is shared by all of them and the arithmetic runs
// in the processor's vector registers. Every lane computes its value by the
// very operations of EvaluatePostfix, so the values agree bit for bit, and
// every message and fault of a lane is found where the single-point
// evaluation would meet it. The maths functions run over the lanes in
// their row form (MathFunctions.h), which gives each lane the bits the
// single-point evaluation gets from the form of one value; every lane's
// value comes from its own argument, and nothing computed for one lane or
// one evaluation serves another. An evaluator keeps only its working rows, so one thread uses it
// at a time.
class TBlockEvaluator {
public:
  // Lanes treated together; longer evaluations go block by block.
  static constexpr int BlockLanes = RowLanes;

  explicit TBlockEvaluator(const TPostfix& code);

  // Evaluates lanes 0 .. count-1, lane i at R = r[i] and S = s[i], writing
  // the value of lane i to results[i] for the lanes that succeed. Never
  // raises: a floating-point fault of a lane is part of the outcome.
  TBlockOutcome Evaluate(const TFormulaVariables& variables, const double* r, const double* s,
                         int count, double* results);

private:
  // Where an operation finds an operand: a slot of the value stack (one
  // row of lanes per depth), a row of one repeated value (a number of the
  // formula, or a letter other than R and S), or the lanes of R or S.
  enum class TSource : std::uint8_t { Slot, Repeated, R, S };
  struct TOperand {
    TSource Source = TSource::Slot;
    int Index = 0;
  };
  // One operation of the formula: its kind, its operands (Second only for
  // binary operators) and the stack slot that receives its result.
  struct TStep {
    char Kind = Kind::End;
    TOperand First;
    TOperand Second;
    int Target = 0;
  };
  struct TLetterRow {
    int Row = 0;
    char Letter = 'K';
  };
  struct TActiveLanes;

  TOperand Repeated(double value);
  void RunStep(const TStep& step, const double* r, const double* s, TActiveLanes& active);
  const double* Lanes(TOperand operand, const double* r, const double* s) const;
  double* SlotLanes(int slot);
  TBlockOutcome EvaluateBlock(const double* r, const double* s, int lanes, double* results);

  std::vector<TStep> Steps;
  TOperand Result;
  // Whether the items run out of operands, or leave other than one value:
  // every lane that passes the steps before that point then fails with
  // "Chybný výraz", as the single-point evaluation does.
  bool BadShape = false;
  std::vector<double> Stack;
  std::vector<double> RepeatedRows;
  std::vector<TLetterRow> LetterRows;
};
