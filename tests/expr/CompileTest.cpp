// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "base/FloatingPointFault.h"
#include "expr/Compile.h"
#include "tests/expr/PostfixText.h"

namespace {

struct TCompileCase {
  const char* Text;
  const char* Shown;    // the message the user reads; empty when compiled
  const char* Postfix;  // the items when compiled
};

// PostfixText writes variables in upper case and encoded kinds as bracketed hex. ^ groups to the
// left: 2^3^2 gives 2 3 ^ 2 ^. The item that -x yields comes after ^ and *, so it binds looser
// than both. "2pi", "(r)(s)" and "x+" compile even though they leave too many or too few values. A
// comma is read as the decimal point.
const TCompileCase CompileCases[] = {
    {"sin(r)*(4+2*cos(s))", "", "R [C8] 4 2 S [C9] * + *"},
    {"cos(r)*(4+2*cos(s))", "", "R [C9] 4 2 S [C9] * + *"},
    {"2*sin(s)", "", "2 S [C8] *"},
    {"pi", "", "pi"},
    {"2*pi*r", "", "2 pi * R *"},
    {"2^3^2", "", "2 3 ^ 2 ^"},
    {"-x^2", "", "X 2 ^ [C7]"},
    {"-x*y", "", "X Y * [C7]"},
    {"-x+y", "", "X [C7] Y +"},
    {"x^(-y)", "", "X Y [C7] ^"},
    {"sin(cos(x))", "", "X [C9] [C8]"},
    {"sin(x)^2", "", "X [C8] 2 ^"},
    {"(x+y)*z", "", "X Y + Z *"},
    {"(x)", "", "X"},
    {"x-y-z", "", "X Y - Z -"},
    {"x/y/z", "", "X Y / Z /"},
    {"x+y*z", "", "X Y Z * +"},
    {"x*y^z", "", "X Y Z ^ *"},
    {"2pi", "", "2 pi"},
    {"(r)(s)", "", "R S"},
    {"1,5+0.25", "", "1.5 0.25 +"},
    {"0.1", "", "0.10000000000000001"},
    {"x+", "", "X +"},
    {"1..5", "Chybne cislo", nullptr},
    {"1.2.3", "Chybne cislo", nullptr},
    {")x(", "Chybny vyraz", nullptr},
    {"sin x", "Chybny vyraz", nullptr},
    {"", "Chybny vyraz", nullptr},
    {"+", "Chybny vyraz", nullptr},
    {"()", "Chybny vyraz", nullptr},
    {"(+)", "Chybny vyraz", nullptr},
};

// ASSERT stops a case whose message differs, so no postfix is compared for a formula that failed.
TEST(CompileExpression, GivesThePostfixOrderOrTheMessage) {
  for (const TCompileCase& c : CompileCases) {
    SCOPED_TRACE(c.Text);
    TPostfix code;
    const TMessage message = CompileExpression(c.Text, code);
    ASSERT_STREQ(MessageText(message), c.Shown);
    if (message == TMessage::None) {
      EXPECT_EQ(PostfixText(code), c.Postfix);
    }
  }
}

// Every slot is first filled with 'R' 7.0 so that any stale item would show. "2*sin(s)" fills
// slots 0 to 3, so every slot from 4 on must be End with 0.0.
TEST(CompileExpression, FillsEveryItemAfterTheFormulaWithEndMarkers) {
  TPostfix code;
  for (TPostfixItem& item : code.Items) item = TPostfixItem{'R', 7.0};
  ASSERT_EQ(CompileExpression("2*sin(s)", code), TMessage::None);
  for (int i = 4; i < PostfixCapacity; ++i) {
    EXPECT_EQ(code.Items[i].Kind, Kind::End) << i;
    EXPECT_EQ(code.Items[i].Value, 0.0) << i;
  }
  EXPECT_EQ(code.Items[1].Value, 0.0);  // a variable item carries no value
}

// A successful compilation is followed by failing ones, and the code must still read "R S +" after
// each failure.
TEST(CompileExpression, LeavesTheCodeUntouchedOnAMessage) {
  TPostfix code;
  ASSERT_EQ(CompileExpression("r+s", code), TMessage::None);
  for (const char* bad : {"1..5", ")x(", "sin x", "+"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(CompileExpression(bad, code), TMessage::None);
    EXPECT_EQ(PostfixText(code), "R S +");
  }
}

// Joins count copies of piece; a count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// 127 repeats make 255 items in slots 0 to 254, with the last '+' at 254 and End at 255. 128
// repeats would need 257 items and are refused.
TEST(CompileExpression, HoldsUpTo255ItemsAndRefusesMore) {
  // "r" followed by n times "+r" compiles to 2n+1 items.
  TPostfix code;
  EXPECT_EQ(CompileExpression(std::string("r") + Repeat("+r", 127), code), TMessage::None);
  EXPECT_EQ(code.Items[254].Kind, '+');
  EXPECT_EQ(code.Items[255].Kind, Kind::End);
  EXPECT_EQ(CompileExpression(std::string("r") + Repeat("+r", 128), code), TMessage::BadExpression);
  EXPECT_EQ(CompileExpression(std::string("r") + Repeat("+r", 5000), code), TMessage::BadExpression);
}

// Parentheses leave no items, so 255 levels compile to just R, while 256 levels are refused. 300
// nested sin( calls are refused as well.
TEST(CompileExpression, RefusesMoreThan255PendingOperatorsAndParentheses) {
  TPostfix code;
  EXPECT_EQ(CompileExpression(Repeat("(", 255) + "r" + Repeat(")", 255), code), TMessage::None);
  EXPECT_EQ(PostfixText(code), "R");
  EXPECT_EQ(CompileExpression(Repeat("(", 256) + "r" + Repeat(")", 256), code),
            TMessage::BadExpression);
  EXPECT_EQ(CompileExpression(Repeat("sin(", 300) + "r" + Repeat(")", 300), code),
            TMessage::BadExpression);
}

// A 401-digit integer overflows double and raises TFloatingPointFault instead of returning a
// message. 0. followed by 400 zeros and a 1 is 1e-401, which underflows to 0 and compiles.
TEST(CompileExpression, ANumberBeyondTheDoubleRangeOverflows) {
  TPostfix code;
  const std::string huge = std::string("1") + std::string(400, '0');
  try {
    CompileExpression(huge, code);
    FAIL() << "no fault raised";
  } catch (const TFloatingPointFault& fault) {
    EXPECT_STREQ(fault.what(), "Floating point overflow");
  }
  // Far below the double range is simply 0.
  ASSERT_EQ(CompileExpression(std::string("0.") + std::string(400, '0') + "1", code), TMessage::None);
  EXPECT_EQ(PostfixText(code), "0");
}

// The arguments are the text and a start position, and value, kind and length are outputs. A start
// at the end of "12" finds no token. "1..5" is scanned as a single BadNumber token of length 4.
// 9007199254740993 is 2^53+1, which double cannot hold, so the tie goes to the even 2^53.
TEST(ScanToken, ReadsNumbersAndSingleCharacters) {
  double value = -1.0;
  char kind = 0;
  std::size_t length = 0;
  EXPECT_FALSE(ScanToken("12", 2, value, kind, length));
  ASSERT_TRUE(ScanToken("x+12.5*", 2, value, kind, length));
  EXPECT_EQ(kind, Kind::Number);
  EXPECT_EQ(value, 12.5);
  EXPECT_EQ(length, 4u);
  ASSERT_TRUE(ScanToken("1..5)", 0, value, kind, length));
  EXPECT_EQ(kind, Kind::BadNumber);
  EXPECT_EQ(length, 4u);
  ASSERT_TRUE(ScanToken("(", 0, value, kind, length));
  EXPECT_EQ(kind, '(');
  // The conversion is correctly rounded.
  ASSERT_TRUE(ScanToken("0.30000000000000004", 0, value, kind, length));
  EXPECT_EQ(value, 0.30000000000000004);
  ASSERT_TRUE(ScanToken("9007199254740993", 0, value, kind, length));
  EXPECT_EQ(value, 9007199254740992.0);
}

}  // namespace
