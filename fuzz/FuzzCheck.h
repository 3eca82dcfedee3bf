// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/FloatingPointFault.h"
#include "expr/Messages.h"

// A broken promise aborts, which libFuzzer reports as a crash together with
// the input that caused it.
#define FUZZ_REQUIRE(condition)                                                          \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace FuzzCheck {

// The three texts a floating-point fault may show, written out here rather
// than taken from the engine, so that a changed text is caught too.
inline bool IsFaultText(std::string_view text) {
  return text == "Floating point division by zero" || text == "Floating point overflow" ||
         text == "Invalid floating point operation";
}

inline bool IsCompileMessage(TMessage message) {
  return message == TMessage::BadExpression || message == TMessage::BadNumber;
}

inline bool IsEvaluationMessage(TMessage message) {
  switch (message) {
  case TMessage::BadEvaluation:
  case TMessage::DivisionByZero:
  case TMessage::BadPowerBase:
  case TMessage::BadLogArgument:
  case TMessage::UndefinedTangent:
  case TMessage::NegativeRoot:
  case TMessage::BadArcsin:
  case TMessage::BadArccos:
  case TMessage::BadFactorial:
    return true;
  default:
    return false;
  }
}

// Every text the formula engine may show, as the user reads it.
inline bool IsMessageText(std::string_view text) {
  static constexpr const char* Texts[] = {
      "Chybny vyraz",
      "Chybne cislo",
      "Chybný výraz",
      "Dělení nulou",
      "Nepřípustný základ reálné mocniny",
      "Nepřípustný argument logaritmu",
      "Nedefinovaný tangens",
      "Záporný argument odmocniny",
      "Nepřípustný argument arcsin",
      "Nepřípustný argument arccos",
      "Nepřípustný argument faktoriálu",
  };
  for (const char* known : Texts)
    if (text == known) return true;
  return false;
}

}  // namespace FuzzCheck
