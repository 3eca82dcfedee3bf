// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/FloatingPointFault.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The parts of a well-formed number, as positions in the trimmed text.
struct TNumberShape {
  std::size_t MantissaBegin = 0;  // after the sign
  std::size_t ExponentBegin = 0;  // at the "e", or the end of the text
  bool Negative = false;
};

bool ParseShape(std::string_view text, TNumberShape& shape) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    shape.Negative = text[pos] == '-';
    ++pos;
  }
  shape.MantissaBegin = pos;
  std::size_t digits = 0;
  while (pos < text.size() && IsDigit(text[pos])) { ++pos; ++digits; }
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) { ++pos; ++digits; }
  }
  if (digits == 0) return false;
  shape.ExponentBegin = pos;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    std::size_t exponentDigits = 0;
    while (pos < text.size() && IsDigit(text[pos])) { ++pos; ++exponentDigits; }
    if (exponentDigits == 0) return false;
  }
  return pos == text.size();
}

// For a number whose conversion was out of range: true when it is too large,
// false when it is too small. Decided by the decimal position of its first
// significant digit, which is far from zero for any out-of-range value.
bool IsTooLarge(std::string_view text, const TNumberShape& shape) {
  long long magnitude = 0;
  bool seenPoint = false;
  bool seenSignificant = false;
  for (std::size_t i = shape.MantissaBegin; i < shape.ExponentBegin; ++i) {
    const char c = text[i];
    if (c == '.') { seenPoint = true; continue; }
    if (!seenSignificant && c == '0') {
      if (seenPoint) --magnitude;
      continue;
    }
    seenSignificant = true;
    if (!seenPoint) ++magnitude;
  }
  long long exponent = 0;
  std::size_t pos = shape.ExponentBegin + 1;
  bool negativeExponent = false;
  if (shape.ExponentBegin < text.size()) {
    if (text[pos] == '+' || text[pos] == '-') negativeExponent = text[pos++] == '-';
    for (; pos < text.size(); ++pos) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[pos] - '0');
    }
  }
  return magnitude + (negativeExponent ? -exponent : exponent) > 0;
}

}  // namespace

TNumberFormatError::TNumberFormatError(std::string text)
    : std::runtime_error("\"" + text + "\" is not a number"), RefusedText(std::move(text)) {}

double TextToReal(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return 0.0;
  TNumberShape shape;
  if (!ParseShape(trimmed, shape)) throw TNumberFormatError(std::string(text));

  const char* first = trimmed.data() + shape.MantissaBegin;
  const char* last = trimmed.data() + trimmed.size();
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    if (IsTooLarge(trimmed, shape)) RaiseFault(TFaultKind::Overflow);
    value = 0.0;
  } else if (ec != std::errc() || ptr != last) {
    throw TNumberFormatError(std::string(text));
  }
  return shape.Negative ? -value : value;
}

std::string FormatFixed(double value, int minWidth, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  // std::to_chars writes the exact decimal expansion of a double when asked
  // for enough digits (a double has at most 1074 binary, so as many decimal,
  // fraction digits), so the rounding below sees the true value. It ignores
  // the locale: the point is always ".".
  constexpr int ExactDigits = 1080;
  char buffer[ExactDigits + 400];
  const std::to_chars_result written = std::to_chars(
      buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, ExactDigits);
  std::string digits(buffer, written.ptr);
  const std::size_t point = digits.find('.');
  const std::size_t keep = point + 1 + static_cast<std::size_t>(decimals);

  // Half away from zero: the first dropped digit alone decides, since a
  // 5 followed by zeros is a tie and anything after a 5 is above it.
  const bool roundUp = digits[keep] >= '5';
  digits.resize(decimals > 0 ? keep : point);
  if (roundUp) {
    std::size_t i = digits.size();
    bool carry = true;
    while (carry && i-- > 0) {
      if (digits[i] == '.') continue;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        carry = false;
      }
    }
    if (carry) digits.insert(digits.begin(), '1');
  }
  if (value < 0) digits.insert(digits.begin(), '-');
  if (static_cast<int>(digits.size()) < minWidth)
    digits.insert(digits.begin(), static_cast<std::size_t>(minWidth) - digits.size(), ' ');
  return digits;
}

std::string FormatGeneral(double value, int significantDigits) {
  char buffer[64];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
  return {buffer, written.ptr};
}

std::string ShortestText(double value) {
  char buffer[32];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, written.ptr};
}

std::string GroupedInteger(long long value) {
  const std::string digits = std::to_string(value);
  const std::size_t sign = value < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // A comma wherever a multiple of three digits remains.
    if (i > sign && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

bool ReadNumber(const std::string& text, double& value) {
  try {
    value = TextToReal(text);
  } catch (const TNumberFormatError&) {
    return false;
  } catch (const TFloatingPointFault&) {
    return false;
  }
  return true;
}
