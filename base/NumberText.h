// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Conversions between numbers and texts with the rules the whole program
// relies on: "." is the only decimal point whatever the locale, and a number
// beyond the double range raises a floating-point fault.

// A text that is not a well-formed decimal number. what() quotes the text.
class TNumberFormatError : public std::runtime_error {
public:
  explicit TNumberFormatError(std::string text);
  const std::string& Text() const noexcept { return RefusedText; }

private:
  std::string RefusedText;
};

// Reads a real from a number field. Blanks around the number are ignored and
// an empty or blank text is 0. Otherwise the text must be an optional sign,
// digits with at most one ".", and an optional exponent; anything else is a
// TNumberFormatError. A value beyond the double range raises the overflow
// fault; one too small for a double becomes 0 (or a denormal).
double TextToReal(std::string_view text);

// TextToReal's value as a result: false for a text that is no number or one
// beyond the double range.
bool ReadNumber(const std::string& text, double& value);

// Fixed-point text with exactly `decimals` digits after the point, rounded
// half away from zero on the exact binary value, a "-" for any negative value
// (so -0.001 gives "-0.00"), padded on the left with blanks to `minWidth`.
std::string FormatFixed(double value, int minWidth, int decimals);

// The shortest of fixed and scientific text with `significantDigits` digits,
// in the general format of the C standard, with "." as the point whatever
// the locale.
std::string FormatGeneral(double value, int significantDigits);

// The shortest text that reads back as the same double ("80", "37.5",
// "-12.5"), whatever the locale.
std::string ShortestText(double value);

// A whole number with its digits grouped in threes by ",", whatever the
// locale: "2,304", "-1,000,000".
std::string GroupedInteger(long long value);
