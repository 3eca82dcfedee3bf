// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// Kinds of the items of a compiled formula, and of the characters of an
// encoded formula text. Every function name, the unary minus and "PI" stand
// as one character of their own in the encoded text; the operators and the
// functions are listed with their kinds in Operations.h.
namespace Kind {
inline constexpr char Number = '$';
inline constexpr char BadNumber = '#';
inline constexpr char End = '%';
inline constexpr char Pi = 'P';
inline constexpr char UnaryMinus = static_cast<char>(0xC7);

// A kind as the byte it is, for switching over kinds.
constexpr unsigned char Code(char kind) { return static_cast<unsigned char>(kind); }

// The letters of the variables, each its own kind.
inline constexpr std::string_view VariableLetters = "KNRSTXYZ";
constexpr bool IsVariable(char kind) { return VariableLetters.find(kind) != std::string_view::npos; }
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
