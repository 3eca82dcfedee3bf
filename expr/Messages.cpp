// SPDX-License-Identifier: GPL-3.0-or-later
#include "expr/Messages.h"

// Compilation messages stay plain ASCII while evaluation messages carry UTF-8 diacritics; every
// result is a string literal with static lifetime.
const char* MessageText(TMessage message) noexcept {
  switch (message) {
  case TMessage::None: return "";
  case TMessage::BadExpression: return "Chybny vyraz";
  case TMessage::BadNumber: return "Chybne cislo";
  case TMessage::BadEvaluation: return "Chybný výraz";
  case TMessage::DivisionByZero: return "Dělení nulou";
  case TMessage::BadPowerBase: return "Nepřípustný základ reálné mocniny";
  case TMessage::BadLogArgument: return "Nepřípustný argument logaritmu";
  case TMessage::UndefinedTangent: return "Nedefinovaný tangens";
  case TMessage::NegativeRoot: return "Záporný argument odmocniny";
  case TMessage::BadArcsin: return "Nepřípustný argument arcsin";
  case TMessage::BadArccos: return "Nepřípustný argument arccos";
  case TMessage::BadFactorial: return "Nepřípustný argument faktoriálu";
  }
  // Reached only for a byte outside the enumerators, e.g. 12 cast to TMessage, which then gets the
  // same empty text as None.
  return "";
}
