// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/Image.h"

// Rounds three bytes a pixel up to a multiple of four: width 5 gives 15 bytes, stride 16.
void TImage::Resize(std::int32_t width, std::int32_t height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  ImageWidth = width;
  ImageHeight = height;
  Stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  Pixels.assign(Stride * static_cast<std::size_t>(height), 0xFF);
}
