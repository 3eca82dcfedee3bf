// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "base/CheckedArithmetic.h"
#include "expr/DomainRules.h"
#include "expr/MathFunctions.h"
#include "expr/Messages.h"
#include "expr/OperationRows.h"
#include "expr/OperationValues.h"
#include "expr/Postfix.h"

// The operations of the formula language, each one row: how a formula
// writes it, the kind it compiles to, its operands, its domain rule with
// the message of a refusal, the operation on one value and its row form.
// The encoder takes the function names and the letters a formula may hold
// from here, the compiler the kinds, and both evaluators every step. A new
// function is one row here plus its kernels.
struct TOperation {
  // The operator's character or the function's name, as the encoder reads
  // it; empty for the unary minus, which only the sign's place tells.
  std::string_view Name;
  char Kind = Kind::End;
  int Operands = 1;
  TDomainRule Domain = TDomainRule::None;
  TMessage Refusal = TMessage::None;
  // The value for admitted operands a (and b, the right operand of a binary
  // operator; a function ignores it). Raises the floating-point faults of
  // its result.
  double (*Value)(double a, double b) = nullptr;
  // The row form; lane by lane through Value where it is null.
  TRowOperation Row = nullptr;
};

// Function kinds are the bytes from 0xC8 on, as the encoded text holds them.
constexpr char FunctionCode(int offset) { return static_cast<char>(0xC8 + offset); }

inline constexpr TOperation Operations[] = {
    {"+", '+', 2, TDomainRule::None, TMessage::None,
     [](double a, double b) { return CheckedResult(a + b); }, CheckedRow<AddLanes>},
    {"-", '-', 2, TDomainRule::None, TMessage::None,
     [](double a, double b) { return CheckedResult(a - b); }, CheckedRow<SubtractLanes>},
    {"*", '*', 2, TDomainRule::None, TMessage::None,
     [](double a, double b) { return CheckedResult(a * b); }, CheckedRow<MultiplyLanes>},
    {"/", '/', 2, TDomainRule::DivisorNearZero, TMessage::DivisionByZero,
     [](double a, double b) { return CheckedResult(a / b); }, CheckedRow<DivideLanes>},
    {"^", '^', 2, TDomainRule::PowerBase, TMessage::BadPowerBase, PowerOf, nullptr},
    {"", Kind::UnaryMinus, 1, TDomainRule::None, TMessage::None,
     [](double a, double) { return -a; }, PlainRow<NegateLanes>},
    {"SIN", FunctionCode(0), 1, TDomainRule::None, TMessage::None,
     [](double a, double) { return Sine(a); }, PlainRow<SineLanes>},
    {"COS", FunctionCode(1), 1, TDomainRule::None, TMessage::None,
     [](double a, double) { return Cosine(a); }, PlainRow<CosineLanes>},
    {"EXP", FunctionCode(2), 1, TDomainRule::None, TMessage::None,
     [](double a, double) { return CheckedResult(ExpOf(a)); }, CheckedRow<CheckedExpLanes>},
    {"LN", FunctionCode(3), 1, TDomainRule::BelowTiny, TMessage::BadLogArgument,
     [](double a, double) { return LogOf(a); }, PlainRow<LogLanes>},
    {"ARCTAN", FunctionCode(4), 1, TDomainRule::None, TMessage::None,
     [](double a, double) { return ArcTanOf(a); }, PlainRow<ArcTanLanes>},
    {"TAN", FunctionCode(5), 1, TDomainRule::CosineNearZero, TMessage::UndefinedTangent,
     [](double a, double) { return Tangent(a); }, PlainRow<TangentLanes>},
    {"SQR", FunctionCode(6), 1, TDomainRule::None, TMessage::None,
     [](double a, double) { return CheckedResult(a * a); }, CheckedRow<SquareLanes>},
    {"SQRT", FunctionCode(7), 1, TDomainRule::Negative, TMessage::NegativeRoot,
     [](double a, double) { return std::sqrt(a); }, PlainRow<SqrtLanes>},
    {"ABS", FunctionCode(8), 1, TDomainRule::None, TMessage::None,
     [](double a, double) { return std::fabs(a); }, PlainRow<AbsLanes>},
    {"ARCSIN", FunctionCode(9), 1, TDomainRule::BeyondOne, TMessage::BadArcsin,
     [](double a, double) { return ArcSine(a); }, nullptr},
    {"ARCCOS", FunctionCode(10), 1, TDomainRule::BeyondOne, TMessage::BadArccos,
     [](double a, double) { return ArcCosine(a); }, nullptr},
    {"FA", FunctionCode(11), 1, TDomainRule::NotWholeNonNegative, TMessage::BadFactorial,
     [](double a, double) { return FactorialOf(a); }, nullptr},
};

inline constexpr int OperationCount = static_cast<int>(std::size(Operations));

// The row of each kind byte, -1 for a kind that is no operation.
inline constexpr std::array<int, 256> OperationIndex = [] {
  std::array<int, 256> index{};
  index.fill(-1);
  for (int i = 0; i < OperationCount; ++i) index[Kind::Code(Operations[i].Kind)] = i;
  return index;
}();

// The operation of a kind, or null for a kind that is no operation.
constexpr const TOperation* OperationOf(char kind) {
  const int index = OperationIndex[Kind::Code(kind)];
  return index < 0 ? nullptr : &Operations[index];
}

namespace Kind {
constexpr bool IsBinaryOperator(char kind) {
  const int index = OperationIndex[Code(kind)];
  return index >= 0 && Operations[index].Operands == 2;
}
constexpr bool IsFunction(char kind) {
  const int index = OperationIndex[Code(kind)];
  return index >= 0 && Operations[index].Operands == 1 && !Operations[index].Name.empty();
}
}  // namespace Kind

// The kind of a function name, or Kind::End for any other text. A name's
// length is the number of letters it takes in a formula.
constexpr char FunctionKind(std::string_view name) {
  for (const TOperation& operation : Operations)
    if (Kind::IsFunction(operation.Kind) && operation.Name == name) return operation.Kind;
  return Kind::End;
}

// Whether an upper-case letter may stand in a formula: a variable, or a
// letter of "PI" or of a function name.
inline constexpr std::array<bool, 256> NameLetters = [] {
  std::array<bool, 256> letters{};
  for (const char c : Kind::VariableLetters) letters[Kind::Code(c)] = true;
  for (const char c : std::string_view("PI")) letters[Kind::Code(c)] = true;
  for (const TOperation& operation : Operations)
    if (Kind::IsFunction(operation.Kind))
      for (const char c : operation.Name) letters[Kind::Code(c)] = true;
  return letters;
}();
