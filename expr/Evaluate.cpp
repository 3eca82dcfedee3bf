#include "expr/Evaluate.h"

#include <cmath>
#include <numbers>

#include "expr/FloatingPointFault.h"
#include "expr/NumberConversion.h"

namespace {

// Every domain test of the engine counts a value as too small only when it
// lies strictly below this.
constexpr double Tiny = 1e-15;
constexpr double TwoTo63 = 9223372036854775808.0;

// Sine and cosine give 0 for arguments of 2^63 and beyond, where the
// processor's own instructions give up.
inline double Sine(double v) { return std::fabs(v) >= TwoTo63 ? 0.0 : std::sin(v); }
inline double Cosine(double v) { return std::fabs(v) >= TwoTo63 ? 0.0 : std::cos(v); }

inline double ArcSine(double v) {
  if (v == 1.0) return std::numbers::pi / 2;
  if (v == -1.0) return -std::numbers::pi / 2;
  return std::atan(v / std::sqrt(1.0 - v * v));
}

inline double ArcCosine(double v) {
  if (v == 1.0) return 0.0;
  if (v == -1.0) return std::numbers::pi;
  return std::numbers::pi / 2 - ArcSine(v);
}

double Power(double a, double b, TMessage& message) {
  if (std::fabs(a) < Tiny && b < 0) {
    message = TMessage::BadPowerBase;
    return 0.0;
  }
  const std::int32_t n = RoundToInt32(b);
  if (n == b) return IntPower(n, a);
  if (a < Tiny) {
    message = TMessage::BadPowerBase;
    return 0.0;
  }
  return CheckedResult(std::exp(CheckedResult(b * std::log(a))));
}

double FactorialOf(double v, TMessage& message) {
  if (v < 0) {
    message = TMessage::BadFactorial;
    return 0.0;
  }
  const std::int32_t n = RoundToInt32(v);
  if (n != v) {
    message = TMessage::BadFactorial;
    return 0.0;
  }
  return Factorial(n);
}

double Variable(char kind, const TFormulaVariables& variables) {
  switch (kind) {
  case 'K': return variables.VarK;
  case 'N': return variables.VarN;
  case 'R': return variables.R;
  case 'S': return variables.S;
  case 'T': return variables.VarT;
  case 'X': return variables.VarX;
  case 'Y': return variables.VarY;
  default: return variables.VarZ;
  }
}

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
  double stack[PostfixCapacity];
  int size = 0;
  message = TMessage::None;

  for (const TPostfixItem& item : code.Items) {
    const char kind = item.Kind;
    if (kind == Kind::End) break;
    if (kind == Kind::Number) {
      stack[size++] = item.Value;
      continue;
    }
    if (Kind::IsVariable(kind)) {
      stack[size++] = Variable(kind, variables);
      continue;
    }
    if (Kind::IsBinaryOperator(kind)) {
      if (size < 2) [[unlikely]] {
        message = TMessage::BadEvaluation;
        return 0.0;
      }
      const double b = stack[--size];
      const double a = stack[size - 1];
      double result;
      switch (kind) {
      case '+': result = a + b; break;
      case '-': result = a - b; break;
      case '*': result = a * b; break;
      case '/':
        if (std::fabs(b) < Tiny) {
          message = TMessage::DivisionByZero;
          return 0.0;
        }
        result = a / b;
        break;
      default:
        result = Power(a, b, message);
        if (message != TMessage::None) return 0.0;
        break;
      }
      stack[size - 1] = CheckedResult(result);
      continue;
    }
    if (size < 1) [[unlikely]] {
      message = TMessage::BadEvaluation;
      return 0.0;
    }
    const double v = stack[size - 1];
    double result;
    switch (kind) {
    case Kind::UnaryMinus: result = -v; break;
    case Kind::Sin: result = Sine(v); break;
    case Kind::Cos: result = Cosine(v); break;
    case Kind::Exp: result = std::exp(v); break;
    case Kind::Ln:
      if (v < Tiny) {
        message = TMessage::BadLogArgument;
        return 0.0;
      }
      result = std::log(v);
      break;
    case Kind::ArcTan: result = std::atan(v); break;
    case Kind::Tan: {
      const double cosine = Cosine(v);
      if (std::fabs(cosine) < Tiny) {
        message = TMessage::UndefinedTangent;
        return 0.0;
      }
      result = Sine(v) / cosine;
      break;
    }
    case Kind::Sqr: result = v * v; break;
    case Kind::Sqrt:
      if (v < 0) {
        message = TMessage::NegativeRoot;
        return 0.0;
      }
      result = std::sqrt(v);
      break;
    case Kind::Abs: result = std::fabs(v); break;
    case Kind::ArcSin:
      if (std::fabs(v) > 1) {
        message = TMessage::BadArcsin;
        return 0.0;
      }
      result = ArcSine(v);
      break;
    case Kind::ArcCos:
      if (std::fabs(v) > 1) {
        message = TMessage::BadArccos;
        return 0.0;
      }
      result = ArcCosine(v);
      break;
    case Kind::Factorial:
      result = FactorialOf(v, message);
      if (message != TMessage::None) return 0.0;
      break;
    default:
      // Not a kind a compiled formula holds.
      message = TMessage::BadEvaluation;
      return 0.0;
    }
    stack[size - 1] = CheckedResult(result);
  }

  if (size != 1) {
    message = TMessage::BadEvaluation;
    return 0.0;
  }
  return stack[0];
}
