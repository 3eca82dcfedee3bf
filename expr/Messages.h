// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What the formula engine has to say about a formula. The engine carries
// only the code; the text is made when a message is shown.
enum class TMessage : std::uint8_t {
  None,
  // Compilation (plain ASCII, as the compiler has always said them).
  BadExpression,     // "Chybny vyraz"
  BadNumber,         // "Chybne cislo"
  // Evaluation.
  BadEvaluation,     // "Chybný výraz": not exactly one value at the end
  DivisionByZero,    // "Dělení nulou"
  BadPowerBase,      // "Nepřípustný základ reálné mocniny"
  BadLogArgument,    // "Nepřípustný argument logaritmu"
  UndefinedTangent,  // "Nedefinovaný tangens"
  NegativeRoot,      // "Záporný argument odmocniny"
  BadArcsin,         // "Nepřípustný argument arcsin"
  BadArccos,         // "Nepřípustný argument arccos"
  BadFactorial,      // "Nepřípustný argument faktoriálu"
};

// The text shown to the user, UTF-8; empty for TMessage::None.
const char* MessageText(TMessage message) noexcept;
