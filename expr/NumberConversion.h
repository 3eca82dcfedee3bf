#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "expr/FloatingPointFault.h"

// Conversions between numbers and texts, and from reals to 32-bit integers,
// with the rules the whole program relies on: "." is the only decimal point
// whatever the locale, rounding to an integer takes halves to even, and a
// value that does not fit raises a floating-point fault.

// A text that is not a well-formed decimal number. what() quotes the text.
class TNumberFormatError : public std::runtime_error {
public:
  explicit TNumberFormatError(std::string text);
  const std::string& text() const noexcept { return Text; }

private:
  std::string Text;
};

// Reads a real from a number field. Blanks around the number are ignored and
// an empty or blank text is 0. Otherwise the text must be an optional sign,
// digits with at most one ".", and an optional exponent; anything else is a
// TNumberFormatError. A value beyond the double range raises the overflow
// fault; one too small for a double becomes 0 (or a denormal).
double TextToReal(std::string_view text);

// Fixed-point text with exactly `decimals` digits after the point, rounded
// half away from zero on the exact binary value, a "-" for any negative value
// (so -0.001 gives "-0.00"), padded on the left with blanks to `minWidth`.
std::string FormatFixed(double value, int minWidth, int decimals);

// The shortest of fixed and scientific text with `significantDigits` digits,
// as printf's "%g" writes it in the C locale, whatever the locale.
std::string FormatGeneral(double value, int significantDigits);

// Nearest 32-bit integer, halves to even; InvalidOperation outside the range.
inline std::int32_t RoundToInt32(double value) {
  // Checking the magnitude first keeps NaN and huge values away from the
  // conversion, whose result would be undefined for them. lrint rounds in
  // the processor's mode, which is to nearest with halves to even, and
  // compiles to a single instruction.
  if (!(std::fabs(value) < 4294967296.0)) [[unlikely]] RaiseFault(TFaultKind::InvalidOperation);
  const long rounded = std::lrint(value);
  if (rounded < -2147483647L - 1 || rounded > 2147483647L) [[unlikely]]
    RaiseFault(TFaultKind::InvalidOperation);
  return static_cast<std::int32_t>(rounded);
}

// The 32-bit integer toward zero; InvalidOperation outside the range.
inline std::int32_t TruncToInt32(double value) {
  if (!(std::fabs(value) < 4294967296.0)) RaiseFault(TFaultKind::InvalidOperation);
  const double truncated = std::trunc(value);
  if (truncated < -2147483648.0 || truncated > 2147483647.0) RaiseFault(TFaultKind::InvalidOperation);
  return static_cast<std::int32_t>(truncated);
}

// A computed value about to be stored: infinity means the operation
// overflowed, NaN that it was invalid. Finite values pass unchanged.
inline double CheckedResult(double value) {
  if (std::isfinite(value)) [[likely]] return value;
  RaiseFault(std::isnan(value) ? TFaultKind::InvalidOperation : TFaultKind::Overflow);
}
