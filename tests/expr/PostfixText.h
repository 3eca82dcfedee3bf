// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <numbers>
#include <string>

#include "expr/Postfix.h"

// A compiled formula as the items the tests expect, separated by blanks:
// numbers by value ("pi" for the double nearest pi), variables and operators
// as their characters, functions and the unary minus as [C7] .. [D3].
inline std::string PostfixText(const TPostfix& code) {
  std::string out;
  char buffer[40];
  for (const TPostfixItem& item : code.Items) {
    if (item.Kind == Kind::End) break;
    if (!out.empty()) out += ' ';
    const auto kind = static_cast<unsigned char>(item.Kind);
    if (item.Kind == Kind::Number) {
      if (item.Value == std::numbers::pi) {
        out += "pi";
      } else {
        std::snprintf(buffer, sizeof buffer, "%.17g", item.Value);
        out += buffer;
      }
    } else if (kind >= 0x80) {
      std::snprintf(buffer, sizeof buffer, "[%02X]", kind);
      out += buffer;
    } else {
      out += item.Kind;
    }
  }
  return out;
}
