// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A true-colour picture: Height rows of Width pixels, three bytes a pixel in
// the order blue, green, red, row 0 at the top. Rows start on 4-byte
// boundaries so that a toolkit image can show the buffer without copying.
class TImage {
public:
  // Starts a new bitmap of the given size, every pixel white.
  void Resize(std::int32_t width, std::int32_t height);

  std::int32_t Width() const noexcept { return ImageWidth; }
  std::int32_t Height() const noexcept { return ImageHeight; }
  std::size_t BytesPerLine() const noexcept { return Stride; }

  std::uint8_t* ScanLine(std::int32_t row) noexcept {
    return Pixels.data() + static_cast<std::size_t>(row) * Stride;
  }
  const std::uint8_t* ScanLine(std::int32_t row) const noexcept {
    return Pixels.data() + static_cast<std::size_t>(row) * Stride;
  }
  const std::uint8_t* Bits() const noexcept { return Pixels.data(); }

private:
  std::int32_t ImageWidth = 0;
  std::int32_t ImageHeight = 0;
  std::size_t Stride = 0;
  std::vector<std::uint8_t> Pixels;
};
