#pragma once

#include <cstdint>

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

inline bool IsFunction(char kind) {
  const auto code = static_cast<unsigned char>(kind);
  return code >= 0xC8 && code <= 0xD3;
}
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
