// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/EscapedText.h"

#include <cstddef>

namespace {

// Two upper-case hex digits from the high and the low four bits, so byte 0x9B gives "\x9B".
std::string ByteEscape(unsigned char byte) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  return std::string("\\x") + Digits[byte >> 4] + Digits[byte & 15];
}

// Escape, newline, carriage return and tab get short escapes; every other control byte, 0x7F
// included, falls back to the \xNN form.
std::string ControlEscape(unsigned char byte) {
  switch (byte) {
  case 0x1B: return "\\e";
  case '\n': return "\\n";
  case '\r': return "\\r";
  case '\t': return "\\t";
  default: return ByteEscape(byte);
  }
}

// The length of the well-formed UTF-8 character at the start of `text`
// (overlong forms, surrogates and values beyond U+10FFFF are not), or 0.
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // The range the second byte must fall in: any continuation byte 0x80 to 0xBF unless the lead
  // narrows it below.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 are left out as leads because they could only start overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 with a second byte below A0 would spell a value under U+0800 in three bytes, an overlong
    // form; ED with A0 or above would be a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 below 90 would be overlong, and F4 above 8F would go beyond U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size check comes first, so a character cut off at the end of the text reads no byte past
  // it and yields 0.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string shown;
  // Only a lower bound: each escape turns one byte into two or four characters.
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x20 || lead == 0x7F) {
      shown += ControlEscape(lead);
      text.remove_prefix(1);
      continue;
    }
    if (lead < 0x80) {
      shown += text.front();
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = CharacterLength(text);
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    const bool control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
    if (length == 0 || control) {
      // A malformed byte is escaped alone, so the byte after it gets its own chance to start a
      // character; a C1 control escapes both bytes, C2 9B giving "\xC2\x9B".
      const std::size_t count = length == 0 ? 1 : length;
      for (std::size_t i = 0; i < count; ++i) shown += ByteEscape(static_cast<unsigned char>(text[i]));
      text.remove_prefix(count);
      continue;
    }
    shown.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return shown;
}
