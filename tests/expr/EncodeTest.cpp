// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "expr/Encode.h"

namespace {

// The encoded characters written as [C8] and so on, so that the table below
// reads like the encoded texts it expects.
std::string Readable(const std::string& encoded) {
  std::string out;
  // Room for "[XX]" and the terminating zero.
  char buffer[8];
  for (const char c : encoded) {
    // Converted to unsigned so that bytes from 0x80 up compare as large values, not as negative
    // chars.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x80) {
      std::snprintf(buffer, sizeof buffer, "[%02X]", code);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out;
}

struct TEncodeCase {
  const char* Text;
  const char* Encoded;  // nullptr: refused with "Chybny vyraz"
};

// Letters are upper-cased, and function names match in any case. A comma becomes a point. "1..5"
// passes unchanged, because numbers are judged only by compilation. A unary plus is dropped, so
// "+" encodes to empty text. Blanks anywhere, a point without digits on both sides, exponents, a
// minus straight after an operator, and non-ASCII bytes are all refused.
const TEncodeCase EncodeCases[] = {
    {"sin(r)*(4+2*cos(s))", "[C8](R)*(4+2*[C9](S))"},
    {"cos(r)*(4+2*cos(s))", "[C9](R)*(4+2*[C9](S))"},
    {"2*sin(s)", "2*[C8](S)"},
    {"sin(R)", "[C8](R)"},
    {"SIN(r)", "[C8](R)"},
    {"Sin(r)", "[C8](R)"},
    {"1,5", "1.5"},
    {"1..5", "1..5"},
    {"2*(-3)", "2*([C7]3)"},
    {"x+", "X+"},
    {"s+r", "S+R"},
    {"s-n", "S-N"},
    {"sqr(s)", "[CE](S)"},
    {"sqrt(r)", "[CF](R)"},
    {"-x^2", "[C7]X^2"},
    {"(-x)", "([C7]X)"},
    {"x-(-y)", "X-([C7]Y)"},
    {"+x", "X"},
    {"+", ""},
    {"(+x)", "(X)"},
    {"pi", "P"},
    {"2pi", "2P"},
    {")x(", ")X("},
    {"abs(r)", "[D0](R)"},
    {"arctan(r)+arcsin(s)+arccos(t)", "[CC](R)+[D1](S)+[D2](T)"},
    {"exp(k)*ln(z)/tan(y)", "[CA](K)*[CB](Z)/[CD](Y)"},
    {"fa(5)", "[D3](5)"},
    {"tan(t)", "[CD](T)"},
    {"t*s", "T*S"},
    {"1.5*2", "1.5*2"},
    {"x.", nullptr},
    // Refused.
    {"", nullptr},
    {"sin (r)", nullptr},
    {"sin(r) ", nullptr},
    {" sin(r)", nullptr},
    {".5", nullptr},
    {"5.", nullptr},
    {"1E5", nullptr},
    {"e", nullptr},
    {"2*-3", nullptr},
    {"2^-1", nullptr},
    {"x+)", nullptr},
    {"(x+)", nullptr},
    {"sinx", nullptr},
    {"xy", nullptr},
    {"sin x", nullptr},
    {"sin", nullptr},
    {"pi()", "P()"},
    {"sqrtr", nullptr},
    {"b", nullptr},
    {"q", nullptr},
    {"ia", nullptr},
    {"d", nullptr},
    {"m+1", nullptr},
    {"(x", nullptr},
    {"x)", nullptr},
    {"x;", nullptr},
    {"r\xC8", nullptr},
    {"\xC3\xA9", nullptr},
};

// A null Encoded means the case must be refused with BadExpression; otherwise the encoded text is
// compared in its readable form.
TEST(EncodeExpression, EncodesOrRefusesEachCase) {
  for (const TEncodeCase& c : EncodeCases) {
    SCOPED_TRACE(c.Text);
    std::string encoded;
    const TMessage message = EncodeExpression(c.Text, encoded);
    if (c.Encoded == nullptr) {
      EXPECT_EQ(message, TMessage::BadExpression);
    } else {
      ASSERT_EQ(message, TMessage::None);
      EXPECT_EQ(Readable(encoded), c.Encoded);
    }
  }
}

// The formula is passed as a const string, and its text must be the same after encoding.
TEST(EncodeExpression, LeavesTheCallersTextAlone) {
  const std::string formula = "sin(r)";
  std::string encoded;
  ASSERT_EQ(EncodeExpression(formula, encoded), TMessage::None);
  EXPECT_EQ(formula, "sin(r)");
}

// Each of these capitals is refused on its own, so input that was already upper case finds no
// other way through.
TEST(EncodeExpression, EveryLetterOutsideTheNameAlphabetIsRefused) {
  for (const char letter : std::string("DGHJMUVW")) {
    SCOPED_TRACE(letter);
    std::string encoded;
    EXPECT_EQ(EncodeExpression(std::string(1, letter), encoded), TMessage::BadExpression);
  }
}

}  // namespace
