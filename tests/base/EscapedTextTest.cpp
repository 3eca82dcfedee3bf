// SPDX-License-Identifier: GPL-3.0-or-later
// Echoed input with its control characters escaped.

#include <gtest/gtest.h>

#include <string>

#include "base/EscapedText.h"

namespace {

TEST(EscapedText, ShowsControlCharactersAndBrokenUtf8AsEscapes) {
  struct TCase {
    std::string Text;
    std::string Shown;
  };
  const TCase cases[] = {
      {"sin(r)*(4+2*cos(s))", "sin(r)*(4+2*cos(s))"},
      {"r\x1b[2J", "r\\e[2J"},
      {"r\n+s", "r\\n+s"},
      {"40\r", "40\\r"},
      {"a\tb", "a\\tb"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x07\x7f", "\\x07\\x7F"},
      // Czech messages and file names pass as they are.
      {"Dělení nulou", "Dělení nulou"},
      {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"},
      // A C1 control in UTF-8 (U+009B, the one-byte CSI), a lone byte, a cut
      // character, an overlong slash and a surrogate.
      {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},
      {"\xFF", "\\xFF"},
      {"\xC3", "\\xC3"},
      {"\xC0\xAF", "\\xC0\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Shown);
    EXPECT_EQ(EscapedText(item.Text), item.Shown);
  }
}

}  // namespace
