// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Evaluate.h"

#include <cstddef>
#include <utility>

#include "expr/Operations.h"

namespace {

// Ends an evaluation with a message; the value is then meaningless.
double Refuse(TMessage& message, TMessage code) {
  message = code;
  return 0.0;
}

// An operator or a function that finds too few values on the stack: the
// formula has operands missing, which is a fault of the expression.
double Missing(TMessage& message) { return Refuse(message, TMessage::BadEvaluation); }

// One operation of the table on the stack, with its row fixed at compile
// time so that its domain rule and its value are inlined. False when it
// fails, with `message` set.
template <std::size_t Index>
[[gnu::always_inline]] inline bool Apply(const double* stack, double*& top, double& value,
                                         TMessage& message) {
  constexpr TOperation operation = Operations[Index];
  double left = value;
  if constexpr (operation.Operands == 2) {
    if (top - stack < 2) [[unlikely]] return Missing(message), false;
    left = *top--;
  } else {
    if (top == stack) [[unlikely]] return Missing(message), false;
  }
  if constexpr (operation.Domain != TDomainRule::None) {
    if (Refuses(operation.Domain, left, value)) return Refuse(message, operation.Refusal), false;
  }
  value = operation.Value(left, value);
  return true;
}

// The operation of `kind`, by comparisons with every kind of the table,
// which the compiler makes one jump as for a switch. False when the kind is
// no operation or the operation fails, with `message` set.
template <std::size_t... Index>
[[gnu::always_inline]] inline bool ApplyKind(char kind, const double* stack, double*& top,
                                             double& value, TMessage& message,
                                             std::index_sequence<Index...>) {
  bool applied = false;
  const bool known =
      ((kind == Operations[Index].Kind && (applied = Apply<Index>(stack, top, value, message), true)) ||
       ...);
  if (!known) Refuse(message, TMessage::BadEvaluation);
  return applied;
}

}  // namespace

double EvaluatePostfix(const TPostfix& code, const TFormulaVariables& variables,
                       TMessage& message) {
  // One walk over the items with a fixed stack. The top value lives in
  // `value`, the ones under it in `stack[2..depth]`, and `top` points at the
  // slot of the value just under the top, so that the depth is top - stack
  // (slot 1 takes whatever `value` held when the first item was pushed).
  // Keeping the top out of memory saves a store and a load per operation.
  // The operands are cases of one switch, the operations of the table
  // follow in its default branch.
  double stack[PostfixCapacity + 1];
  double* top = stack;
  double value = 0.0;
  message = TMessage::None;

  for (const TPostfixItem& item : code.Items) {
    switch (Kind::Code(item.Kind)) {
    case Kind::Code(Kind::Number): *++top = value; value = item.Value; continue;
    case 'K': *++top = value; value = variables.VarK; continue;
    case 'N': *++top = value; value = variables.VarN; continue;
    case 'R': *++top = value; value = variables.R; continue;
    case 'S': *++top = value; value = variables.S; continue;
    case 'T': *++top = value; value = variables.VarT; continue;
    case 'X': *++top = value; value = variables.VarX; continue;
    case 'Y': *++top = value; value = variables.VarY; continue;
    case 'Z': *++top = value; value = variables.VarZ; continue;
    case Kind::Code(Kind::End): break;
    default:
      if (!ApplyKind(item.Kind, stack, top, value, message,
                     std::make_index_sequence<static_cast<std::size_t>(OperationCount)>()))
        return 0.0;
      continue;
    }
    break;
  }

  if (top - stack != 1) return Refuse(message, TMessage::BadEvaluation);
  return value;
}
