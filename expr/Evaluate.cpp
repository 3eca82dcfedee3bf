#include "expr/Evaluate.h"

#include <array>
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

// One operation of the table with its row fixed at compile time, so that its
// domain rule and its value are inlined: the rule's refusal sets `message`.
template <std::size_t Index>
double Apply(double a, double b, TMessage& message) {
  constexpr TOperation operation = Operations[Index];
  if constexpr (operation.Domain != TDomainRule::None) {
    if (Refuses(operation.Domain, a, b)) return Refuse(message, operation.Refusal);
  }
  return operation.Value(a, b);
}

using TApply = double (*)(double, double, TMessage&);

// The operation of each kind byte, null for a kind that is no operation.
template <std::size_t... Index>
constexpr std::array<TApply, 256> ApplyTable(std::index_sequence<Index...>) {
  std::array<TApply, 256> table{};
  ((table[Kind::Code(Operations[Index].Kind)] = &Apply<Index>), ...);
  return table;
}
constexpr std::array<TApply, 256> ApplyOf =
    ApplyTable(std::make_index_sequence<static_cast<std::size_t>(OperationCount)>());

}  // namespace

double EvaluatePostfix(const TPostfix& code, const TFormulaVariables& variables,
                       TMessage& message) {
  // One walk over the items with a fixed stack. The top value lives in
  // `value`, the ones under it in `stack[2..depth]`, and `top` points at the
  // slot of the value just under the top, so that the depth is top - stack
  // (slot 1 takes whatever `value` held when the first item was pushed).
  // Keeping the top out of memory saves a store and a load per operation.
  // The operands are cases of one switch; an operation is one call through
  // the table of the kinds' operations.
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
    default: {
      const TApply apply = ApplyOf[Kind::Code(item.Kind)];
      // Not a kind of a compiled formula.
      if (apply == nullptr) [[unlikely]] return Refuse(message, TMessage::BadEvaluation);
      if (Kind::IsBinaryOperator(item.Kind)) {
        if (top - stack < 2) [[unlikely]] return Missing(message);
        const double left = *top--;
        value = apply(left, value, message);
      } else {
        if (top == stack) [[unlikely]] return Missing(message);
        value = apply(value, value, message);
      }
      if (message != TMessage::None) return 0.0;
      continue;
    }
    }
    break;
  }

  if (top - stack != 1) return Refuse(message, TMessage::BadEvaluation);
  return value;
}
