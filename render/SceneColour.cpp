// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SceneColour.h"

#include <cstdint>

namespace {

constexpr char Digits[] = "0123456789abcdef";

// Either case is taken, so "#FFa0C8" reads; any other character gives none.
std::optional<int> DigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return std::nullopt;
}

// Expects exactly two characters, which ReadHexColour guarantees by checking the length first;
// "c8" gives 12 * 16 + 8 = 200.
std::optional<std::uint8_t> Channel(std::string_view twoDigits) {
  const std::optional<int> high = DigitValue(twoDigits[0]);
  const std::optional<int> low = DigitValue(twoDigits[1]);
  if (!high || !low) return std::nullopt;
  return static_cast<std::uint8_t>(*high * 16 + *low);
}

// High digit, then low digit, always from the lower-case table: 200 gives "c8", so HexColour
// writes lower case whatever case was read.
std::string ChannelText(std::uint8_t channel) { return {Digits[channel >> 4], Digits[channel & 15]}; }

}  // namespace

// The length check comes before any substr, so Channel never indexes past the text; "#abc" is
// refused.
std::optional<TColour> ReadHexColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  const std::optional<std::uint8_t> red = Channel(text.substr(1, 2));
  const std::optional<std::uint8_t> green = Channel(text.substr(3, 2));
  const std::optional<std::uint8_t> blue = Channel(text.substr(5, 2));
  if (!red || !green || !blue) return std::nullopt;
  return TColour{*red, *green, *blue};
}

std::string HexColour(TColour colour) {
  return "#" + ChannelText(colour.Red) + ChannelText(colour.Green) + ChannelText(colour.Blue);
}
