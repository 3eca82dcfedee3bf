// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

#include "expr/Messages.h"
#include "expr/Postfix.h"

// The lexer of encoded formula texts. Returns false when `position` (from 0)
// lies beyond the end. A digit or "." starts a number: kind Kind::Number with
// its value, or Kind::BadNumber when the run of digits and points holds more
// than one point, and `length` is the length of the run. Any other character
// is a token of its own: kind is the character, value and length are unset.
// A number too large for a double raises the overflow fault.
bool ScanToken(std::string_view text, std::size_t position, double& value, char& kind,
               std::size_t& length);

// Encodes a formula and compiles it into postfix order. On success returns
// TMessage::None and writes `code`; otherwise returns BadExpression or
// BadNumber and leaves `code` as it was. Formulas that yield no item, and
// formulas too long for a TPostfix or for the operator stack, are refused
// with BadExpression.
TMessage CompileExpression(std::string_view text, TPostfix& code);
