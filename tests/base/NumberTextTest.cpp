// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "base/NumberText.h"
#include "tests/FaultText.h"

namespace {

// A text and the value TextToReal must read from it.
struct TRealCase {
  const char* Text;
  double Value;
};

// Blank or empty text reads as 0. Spaces and tabs may surround the number, a sign and a bare
// leading or trailing point are allowed, and the exponent letter may be upper or lower case.
// 1e-400 underflows to 0 without a fault, while 1e-310 keeps its subnormal value.
const TRealCase RealCases[] = {
    {"", 0.0},         {"   ", 0.0},      {"0", 0.0},        {"-7", -7.0},
    {"-7 ", -7.0},     {" 12", 12.0},     {"12 ", 12.0},     {"\t1.5\t", 1.5},
    {"+2.5", 2.5},     {"6.28", 6.28},    {"-6.5", -6.5},    {"5.", 5.0},
    {".5", 0.5},       {"1e3", 1000.0},   {"1E-3", 0.001},   {"-2.5e+2", -250.0},
    {"1e-400", 0.0},   {"0.1", 0.1},      {"40.9", 40.9},    {"7.50", 7.5},
    {"1e-310", 1e-310},
};

TEST(TextToReal, ReadsWellFormedNumbers) {
  for (const TRealCase& c : RealCases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TextToReal(c.Text), c.Value);
  }
}

// Each refusal throws TNumberFormatError. Its Text() gives back the input unchanged, and what()
// quotes it in double quotes. A comma as the decimal mark, hex, inf, nan and any inner blank are
// all refused.
TEST(TextToReal, RefusesMalformedTextsQuotingThem) {
  for (const char* text : {"2,5", "1.5x", "abc", "-", ".", "1.2.3", "1e", "1e+", "- 7", "7 7",
                           "0x10", "inf", "nan", "1_000", "e5", "--1", "1,5",
                           // Only spaces and tabs are blanks; other white space is refused.
                           "7\n", "\r7", "\n", "7\r\n", "\v7", "7\f"}) {
    SCOPED_TRACE(text);
    try {
      TextToReal(text);
      ADD_FAILURE() << "accepted";
    } catch (const TNumberFormatError& error) {
      EXPECT_EQ(error.Text(), text);
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + text + "\""), std::string::npos);
    }
  }
}

// Overflow raises the floating point fault rather than a format error, even when the exponent
// exceeds any integer type. It also happens when the mantissa pushes a small exponent over:
// 0.001e312 = 1e309. Far below the range the value becomes the nearest subnormal or 0: 1000e-326 =
// 1e-323.
TEST(TextToReal, AValueBeyondTheDoubleRangeOverflows) {
  EXPECT_EQ(FaultText([] { TextToReal("1e400"); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { TextToReal("-1e400"); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { TextToReal("1e6000"); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { TextToReal("1e99999999999999999999"); }), "Floating point overflow");
  EXPECT_EQ(FaultText([] { TextToReal("0.001e312"); }), "Floating point overflow");
  EXPECT_EQ(TextToReal("1000e-326"), 1e-323);
  EXPECT_EQ(TextToReal("0.00001e-99999999999999999999"), 0.0);
  EXPECT_EQ(TextToReal("1.7976931348623157e308"), std::numeric_limits<double>::max());
}

struct TFixedCase {
  double Value;
  int Width;
  int Decimals;
  const char* Text;
};

// Halves round away from zero only when the stored double is exactly a half: 0.125 gives 0.13 and
// 2.25 gives 2.3. 1.005 and 9.995 are stored just below their halves, so they give 1.00 and 9.99.
// A negative value rounding to zero keeps its sign, as in -0.00. Width is a minimum: 1.0 pads to "
// 1.00", and 1e20 is printed whole.
const TFixedCase FixedCases[] = {
    {7.5, 4, 2, "7.50"},       {0.125, 4, 2, "0.13"},   {-0.125, 4, 2, "-0.13"},
    {-0.001, 4, 2, "-0.00"},   {15.0, 4, 2, "15.00"},   {5.1666666666, 4, 2, "5.17"},
    {1.6666666666, 4, 2, "1.67"}, {2.25, 2, 1, "2.3"},  {2.24, 2, 1, "2.2"},
    {-2.25, 2, 1, "-2.3"},     {0.0, 2, 1, "0.0"},      {0.05, 2, 1, "0.1"},
    {1.005, 4, 2, "1.00"},     {9.995, 4, 2, "9.99"},   {9.996, 4, 2, "10.00"},
    {99.95, 2, 1, "100.0"},    {0.5, 1, 0, "1"},        {1.0, 6, 2, "  1.00"},
    {1e20, 4, 2, "100000000000000000000.00"},
};

TEST(FormatFixed, RoundsHalvesAwayFromZeroOnTheExactValue) {
  for (const TFixedCase& c : FixedCases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(FormatFixed(c.Value, c.Width, c.Decimals), c.Text);
  }
}

struct TGeneralCase {
  double Value;
  int Digits;
  const char* Text;
};

// Digits counts significant digits, and trailing zeros are dropped. The exponent form is used when
// the exponent is below -4 or at least Digits: 1.23456e-5 gives 1.23e-05, and 1234567 with six
// digits gives 1.23457e+06, while 123456 stays plain.
TEST(FormatGeneral, WritesAsPrintfDoesInTheCLocale) {
  const TGeneralCase cases[] = {
      {0.0, 6, "0"},          {1.5, 6, "1.5"},          {-5.61, 3, "-5.61"},
      {0.000123456, 3, "0.000123"}, {0.0000123456, 3, "1.23e-05"}, {1234567.0, 6, "1.23457e+06"},
      {123456.0, 6, "123456"}, {1e300, 2, "1e+300"},
  };
  for (const TGeneralCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FormatGeneral(c.Value, c.Digits), c.Text);
  }
}

// Groups are counted from the right, with the sign before the first group: 2304 gives 2,304. The
// largest long long is included.
TEST(GroupedInteger, GroupsDigitsInThreesWithCommas) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"},         {999, "999"},         {1000, "1,000"},     {2304, "2,304"},
      {-1000000, "-1,000,000"}, {-999, "-999"}, {123456, "123,456"},
      {9223372036854775807LL, "9,223,372,036,854,775,807"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(GroupedInteger(value), text);
}

}  // namespace
