// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Compile.h"

#include <charconv>
#include <numbers>
#include <string>

#include "base/FloatingPointFault.h"
#include "expr/Encode.h"
#include "expr/Operations.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits with at most one point. Without an exponent the only way
// out of the double range is upwards, unless the run is all zeros before its
// first significant digit behind the point, which underflows to 0.
double ConvertNumber(std::string_view run, bool& valid) {
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(run.data(), run.data() + run.size(), value,
                                         std::chars_format::fixed);
  valid = ptr == run.data() + run.size() && ec != std::errc::invalid_argument;
  if (ec == std::errc::result_out_of_range) {
    const std::size_t point = run.find('.');
    const std::string_view whole = run.substr(0, point);
    if (whole.find_first_not_of('0') != std::string_view::npos) RaiseFault(TFaultKind::Overflow);
    value = 0.0;
  }
  return value;
}

// Which stacked entries an incoming operator or function pops before it is
// pushed. "(" is never popped here, so it bounds every pop.
bool Pops(char incoming, char top) {
  const bool topIsFunction = Kind::IsFunction(top);
  switch (incoming) {
  case '+':
  case '-':
    return Kind::IsBinaryOperator(top) || top == Kind::UnaryMinus || topIsFunction;
  case '*':
  case '/':
    return top == '*' || top == '/' || top == '^' || topIsFunction;
  case '^':
    return top == '^' || topIsFunction;
  case Kind::UnaryMinus:
    return Kind::IsBinaryOperator(top) || topIsFunction;
  default:  // a function
    return topIsFunction;
  }
}

// The compiler's working state: the output under construction and the
// operator stack, both of fixed size.
class TCompiler {
public:
  explicit TCompiler(TPostfix& output) : Output(output) {
    for (TPostfixItem& item : Output.Items) item = TPostfixItem{Kind::End, 0.0};
  }

  // False when the output has no room left: one end marker must remain.
  bool Emit(char kind, double value = 0.0) {
    if (Emitted >= PostfixCapacity - 1) return false;
    Output.Items[Emitted++] = TPostfixItem{kind, value};
    return true;
  }
  bool Push(char kind) {
    if (StackSize >= StackCapacity) return false;
    Stack[StackSize++] = kind;
    return true;
  }
  bool Empty() const { return StackSize == 0; }
  char Top() const { return Stack[StackSize - 1]; }
  char Pop() { return Stack[--StackSize]; }
  int EmittedCount() const { return Emitted; }

private:
  static constexpr int StackCapacity = 255;
  TPostfix& Output;
  int Emitted = 0;
  char Stack[StackCapacity] = {};
  int StackSize = 0;
};

}  // namespace

bool ScanToken(std::string_view text, std::size_t position, double& value, char& kind,
               std::size_t& length) {
  if (position >= text.size()) return false;
  const char c = text[position];
  if (!IsDigit(c) && c != '.') {
    kind = c;
    return true;
  }
  std::size_t end = position;
  std::size_t points = 0;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) {
    if (text[end] == '.') ++points;
    ++end;
  }
  length = end - position;
  bool valid = false;
  const double number = ConvertNumber(text.substr(position, length), valid);
  if (points > 1 || !valid) {
    kind = Kind::BadNumber;
    return true;
  }
  kind = Kind::Number;
  value = number;
  return true;
}

TMessage CompileExpression(std::string_view text, TPostfix& code) {
  std::string encoded;
  if (EncodeExpression(text, encoded) != TMessage::None) return TMessage::BadExpression;

  TPostfix output;
  TCompiler compiler(output);
  std::size_t position = 0;
  double value = 0.0;
  char kind = 0;
  std::size_t length = 0;
  while (ScanToken(encoded, position, value, kind, length)) {
    if (kind == Kind::BadNumber) return TMessage::BadNumber;
    if (kind == Kind::Number) {
      if (!compiler.Emit(Kind::Number, value)) return TMessage::BadExpression;
      position += length;
      continue;
    }
    if (Kind::IsVariable(kind)) {
      if (!compiler.Emit(kind)) return TMessage::BadExpression;
    } else if (kind == Kind::Pi) {
      if (!compiler.Emit(Kind::Number, std::numbers::pi)) return TMessage::BadExpression;
    } else if (kind == '(') {
      if (!compiler.Push('(')) return TMessage::BadExpression;
    } else if (kind == ')') {
      while (!compiler.Empty() && compiler.Top() != '(') {
        if (!compiler.Emit(compiler.Pop())) return TMessage::BadExpression;
      }
      if (compiler.Empty()) return TMessage::BadExpression;
      compiler.Pop();
    } else {
      while (!compiler.Empty() && Pops(kind, compiler.Top())) {
        if (!compiler.Emit(compiler.Pop())) return TMessage::BadExpression;
      }
      if (!compiler.Push(kind)) return TMessage::BadExpression;
    }
    position += 1;
  }
  while (!compiler.Empty()) {
    if (!compiler.Emit(compiler.Pop())) return TMessage::BadExpression;
  }
  // A formula such as "+" or "()" yields no item and so no value.
  if (compiler.EmittedCount() == 0) return TMessage::BadExpression;
  code = output;
  return TMessage::None;
}
