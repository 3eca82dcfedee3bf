#pragma once

#include <cstdint>
#include <string_view>

// Kinds of the items of a compiled formula, and of the characters of an
// encoded formula text. Every function name, the unary minus and "PI" stand
// as one character of their own in the encoded text.
namespace Kind {
inline constexpr char Number = '$';
inline constexpr char BadNumber = '#';
inline constexpr char End = '%';
inline constexpr char Pi = 'P';
inline constexpr char UnaryMinus = static_cast<char>(0xC7);
inline constexpr char Sin = static_cast<char>(0xC8);
inline constexpr char Cos = static_cast<char>(0xC9);
inline constexpr char Exp = static_cast<char>(0xCA);
inline constexpr char Ln = static_cast<char>(0xCB);
inline constexpr char ArcTan = static_cast<char>(0xCC);
inline constexpr char Tan = static_cast<char>(0xCD);
inline constexpr char Sqr = static_cast<char>(0xCE);
inline constexpr char Sqrt = static_cast<char>(0xCF);
inline constexpr char Abs = static_cast<char>(0xD0);
inline constexpr char ArcSin = static_cast<char>(0xD1);
inline constexpr char ArcCos = static_cast<char>(0xD2);
inline constexpr char Factorial = static_cast<char>(0xD3);

// A kind as the byte it is, for switching over kinds.
constexpr unsigned char Code(char kind) { return static_cast<unsigned char>(kind); }

// The functions' kinds run from Sin to Factorial without a gap.
inline bool IsFunction(char kind) { return Code(kind) >= Code(Sin) && Code(kind) <= Code(Factorial); }
inline bool IsBinaryOperator(char kind) {
  return kind == '+' || kind == '-' || kind == '*' || kind == '/' || kind == '^';
}
inline bool IsVariable(char kind) {
  switch (kind) {
  case 'K': case 'N': case 'R': case 'S': case 'T': case 'X': case 'Y': case 'Z': return true;
  default: return false;
  }
}
}  // namespace Kind

// The function names of the formula language and the kinds they encode to.
// A name's length is the number of letters it takes in a formula.
struct TFunctionName {
  std::string_view Name;
  char Kind;
};

inline constexpr TFunctionName FunctionNames[] = {
    {"SIN", Kind::Sin},       {"COS", Kind::Cos},       {"EXP", Kind::Exp},       {"LN", Kind::Ln},
    {"ARCTAN", Kind::ArcTan}, {"TAN", Kind::Tan},       {"SQR", Kind::Sqr},       {"SQRT", Kind::Sqrt},
    {"ABS", Kind::Abs},       {"ARCSIN", Kind::ArcSin}, {"ARCCOS", Kind::ArcCos}, {"FA", Kind::Factorial},
};

// The kind of a function name, or Kind::End for any other text.
constexpr char FunctionKind(std::string_view name) {
  for (const TFunctionName& function : FunctionNames)
    if (function.Name == name) return function.Kind;
  return Kind::End;
}

struct TPostfixItem {
  char Kind = Kind::End;
  double Value = 0.0;
};

// A compiled formula: its items in postfix order from index 0, then end
// markers. The last item is always an end marker, so a formula holds at
// most 255 items of its own.
inline constexpr int PostfixCapacity = 256;

struct TPostfix {
  TPostfixItem Items[PostfixCapacity];
};
