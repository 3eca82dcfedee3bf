#include "expr/Evaluate.h"

#include <cmath>

#include "base/CheckedArithmetic.h"
#include "base/FloatingPointFault.h"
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

}  // namespace

double IntPower(std::int32_t n, double x) {
  const std::uint32_t count = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  double product = 1.0;
  // Step by step, as the result is defined; a long chain stops as soon as its
  // value can no longer change (0 or infinity). Exponents beyond any real
  // use are done by squaring so that a formula such as 1.0001^2000000000
  // cannot stall a run.
  constexpr std::uint32_t StepwiseLimit = 4096;
  if (count <= StepwiseLimit) {
    for (std::uint32_t i = 0; i < count; ++i) {
      product *= x;
      if (product == 0.0 || std::isinf(product)) break;
    }
  } else {
    double base = x;
    for (std::uint32_t rest = count; rest != 0; rest >>= 1) {
      if (rest & 1u) product *= base;
      base *= base;
    }
  }
  if (std::isinf(product)) RaiseFault(TFaultKind::Overflow);
  if (n >= 0) return product;
  if (product == 0.0) RaiseFault(TFaultKind::DivisionByZero);
  return 1.0 / product;
}

double Factorial(std::int32_t n) {
  std::int32_t exact = 1;
  for (std::int32_t k = 2; k <= n && k <= 12; ++k) exact *= k;
  double result = exact;
  for (std::int32_t k = 13; k <= n; ++k) {
    result *= k;
    if (std::isinf(result)) RaiseFault(TFaultKind::Overflow);
  }
  return result;
}

double EvaluatePostfix(const TPostfix& code, const TFormulaVariables& variables,
                       TMessage& message) {
  // One walk over the items with a fixed stack. The top value lives in
  // `value`, the ones under it in `stack[2..depth]`, and `top` points at the
  // slot of the value just under the top, so that the depth is top - stack
  // (slot 1 takes whatever `value` held when the first item was pushed).
  // Keeping the top out of memory saves a store and a load per operation.
  // Every kind is one case of a single switch, so an item costs one
  // indirect jump. Only the operations that can leave the double range
  // check their result: the others cannot turn finite values into
  // infinities.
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

    case '+':
      if (top - stack < 2) [[unlikely]] return Missing(message);
      value = CheckedResult(*top-- + value);
      continue;
    case '-':
      if (top - stack < 2) [[unlikely]] return Missing(message);
      value = CheckedResult(*top-- - value);
      continue;
    case '*':
      if (top - stack < 2) [[unlikely]] return Missing(message);
      value = CheckedResult(*top-- * value);
      continue;
    case '/':
      if (top - stack < 2) [[unlikely]] return Missing(message);
      if (std::fabs(value) < Tiny) return Refuse(message, TMessage::DivisionByZero);
      value = CheckedResult(*top-- / value);
      continue;
    case '^':
      if (top - stack < 2) [[unlikely]] return Missing(message);
      value = CheckedResult(Power(*top--, value, message));
      if (message != TMessage::None) return 0.0;
      continue;

    case Kind::Code(Kind::UnaryMinus):
      if (top == stack) [[unlikely]] return Missing(message);
      value = -value;
      continue;
    case Kind::Code(Kind::Sin):
      if (top == stack) [[unlikely]] return Missing(message);
      value = Sine(value);
      continue;
    case Kind::Code(Kind::Cos):
      if (top == stack) [[unlikely]] return Missing(message);
      value = Cosine(value);
      continue;
    case Kind::Code(Kind::Exp):
      if (top == stack) [[unlikely]] return Missing(message);
      value = CheckedResult(ExpOf(value));
      continue;
    case Kind::Code(Kind::Ln):
      if (top == stack) [[unlikely]] return Missing(message);
      if (value < Tiny) return Refuse(message, TMessage::BadLogArgument);
      value = LogOf(value);
      continue;
    case Kind::Code(Kind::ArcTan):
      if (top == stack) [[unlikely]] return Missing(message);
      value = ArcTanOf(value);
      continue;
    case Kind::Code(Kind::Tan): {
      if (top == stack) [[unlikely]] return Missing(message);
      const double cosine = Cosine(value);
      if (std::fabs(cosine) < Tiny) return Refuse(message, TMessage::UndefinedTangent);
      value = Sine(value) / cosine;
      continue;
    }
    case Kind::Code(Kind::Sqr):
      if (top == stack) [[unlikely]] return Missing(message);
      value = CheckedResult(value * value);
      continue;
    case Kind::Code(Kind::Sqrt):
      if (top == stack) [[unlikely]] return Missing(message);
      if (value < 0) return Refuse(message, TMessage::NegativeRoot);
      value = std::sqrt(value);
      continue;
    case Kind::Code(Kind::Abs):
      if (top == stack) [[unlikely]] return Missing(message);
      value = std::fabs(value);
      continue;
    case Kind::Code(Kind::ArcSin):
      if (top == stack) [[unlikely]] return Missing(message);
      if (std::fabs(value) > 1) return Refuse(message, TMessage::BadArcsin);
      value = ArcSine(value);
      continue;
    case Kind::Code(Kind::ArcCos):
      if (top == stack) [[unlikely]] return Missing(message);
      if (std::fabs(value) > 1) return Refuse(message, TMessage::BadArccos);
      value = ArcCosine(value);
      continue;
    case Kind::Code(Kind::Factorial):
      if (top == stack) [[unlikely]] return Missing(message);
      value = FactorialOf(value, message);
      if (message != TMessage::None) return 0.0;
      continue;

    case Kind::Code(Kind::End):
      break;
    default:
      // Not a kind of a compiled formula. The cases at both ends of the
      // byte range let the switch index its table without a range test.
    case 0x00:
    case 0xFF:
      return Refuse(message, TMessage::BadEvaluation);
    }
    break;
  }

  if (top - stack != 1) return Refuse(message, TMessage::BadEvaluation);
  return value;
}
