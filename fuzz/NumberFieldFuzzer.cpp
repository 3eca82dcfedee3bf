// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions behind every number field: any text is a number, a
// refusal that quotes the text, or the overflow fault. Accepted texts read
// as the C library reads them, and fixed-point texts read back as the
// values they were made from.

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <string_view>

#include "base/CheckedArithmetic.h"
#include "base/NumberText.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The number grammar of the fields, written independently of the converter:
// a sign, digits with at most one point (at least one digit), an exponent.
bool IsWellFormed(std::string_view trimmed) {
  static const std::regex Grammar(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)",
                                  std::regex::ECMAScript | std::regex::optimize);
  return std::regex_match(trimmed.begin(), trimmed.end(), Grammar);
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// The nearest integer with halves to even, by plain comparison.
double NearestHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;  // exact for doubles
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1.0;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

bool FitsInt32(double whole) { return whole >= -2147483648.0 && whole <= 2147483647.0; }

void CheckIntegerConversions(double value) {
  const double truncated = std::trunc(value);
  try {
    const std::int32_t result = TruncToInt32(value);
    FUZZ_REQUIRE(FitsInt32(truncated));
    FUZZ_REQUIRE(static_cast<double>(result) == truncated);
  } catch (const TFloatingPointFault& fault) {
    FUZZ_REQUIRE(fault.Kind() == TFaultKind::InvalidOperation);
    FUZZ_REQUIRE(!FitsInt32(truncated));
  }
  const double nearest = NearestHalfEven(value);
  try {
    const std::int32_t result = RoundToInt32(value);
    FUZZ_REQUIRE(FitsInt32(nearest));
    FUZZ_REQUIRE(static_cast<double>(result) == nearest);
  } catch (const TFloatingPointFault& fault) {
    FUZZ_REQUIRE(fault.Kind() == TFaultKind::InvalidOperation);
    FUZZ_REQUIRE(!FitsInt32(nearest));
  }
}

void CheckFixed(double value) {
  for (const int decimals : {0, 1, 2, 7}) {
    const std::string text = FormatFixed(value, 4, decimals);
    FUZZ_REQUIRE(text.size() >= 4);
    const std::string_view digits = Trimmed(text);
    FUZZ_REQUIRE((digits.front() == '-') == (value < 0));
    const std::size_t point = digits.find('.');
    if (decimals == 0) {
      FUZZ_REQUIRE(point == std::string_view::npos);
    } else {
      FUZZ_REQUIRE(point != std::string_view::npos);
      FUZZ_REQUIRE(digits.size() - point - 1 == static_cast<std::size_t>(decimals));
    }
    // The text is the value to the given decimals: it reads back within half
    // a unit of its last digit, plus the rounding of the read itself.
    const double back = TextToReal(text);
    const double unit = std::pow(10.0, -decimals);
    const double slack = 0.5 * unit + std::fmax(std::fabs(value), std::fabs(back)) * 0x1p-52;
    FUZZ_REQUIRE(std::fabs(back - value) <= slack);
  }
  // With every binary fraction digit written out the text is exact, so it
  // reads back as the very same double.
  const double exact = TextToReal(FormatFixed(value, 0, 1074));
  FUZZ_REQUIRE(exact == value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string trimmed(Trimmed(text));
  // The regular expression engine recurses per character; long texts are
  // left to the other checks.
  const bool judgeGrammar = trimmed.size() <= 200;
  const bool wellFormed = judgeGrammar && !trimmed.empty() && IsWellFormed(trimmed);

  double value = 0.0;
  try {
    value = TextToReal(text);
  } catch (const TNumberFormatError& error) {
    FUZZ_REQUIRE(error.Text() == text);
    // what() is a C string, so a text with a NUL in it shows up to the NUL.
    const std::string expected = "\"" + text + "\" is not a number";
    FUZZ_REQUIRE(std::strcmp(error.what(), expected.c_str()) == 0);
    if (judgeGrammar) FUZZ_REQUIRE(!wellFormed);
    return 0;
  } catch (const TFloatingPointFault& fault) {
    FUZZ_REQUIRE(fault.Kind() == TFaultKind::Overflow);
    if (judgeGrammar) FUZZ_REQUIRE(wellFormed);
    FUZZ_REQUIRE(std::isinf(std::strtod(trimmed.c_str(), nullptr)));
    return 0;
  }

  if (trimmed.empty()) {
    FUZZ_REQUIRE(SameBits(value, 0.0));
    return 0;
  }
  if (judgeGrammar) FUZZ_REQUIRE(wellFormed);
  FUZZ_REQUIRE(std::isfinite(value));
  // The C library's correctly rounded reading is the reference; below the
  // normal range the field may read 0 instead of a denormal.
  const double reference = std::strtod(trimmed.c_str(), nullptr);
  if (std::fabs(reference) < std::numeric_limits<double>::min())
    FUZZ_REQUIRE(value == reference || value == 0.0);
  else
    FUZZ_REQUIRE(SameBits(value, reference));

  CheckIntegerConversions(value);
  CheckFixed(value);
  return 0;
}
