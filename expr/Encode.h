// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "expr/Messages.h"

// Upper-cases a formula, checks it character by character and rewrites every
// function name, "PI" and every unary minus as one character (see Kind::).
// Returns TMessage::None and the encoded text, or TMessage::BadExpression
// ("Chybny vyraz") for any fault, with `encoded` left unspecified.
TMessage EncodeExpression(std::string_view text, std::string& encoded);
