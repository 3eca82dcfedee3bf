// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/icon/IconPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// The empty border on each side, as a part of the icon's side, so that the
// surface does not touch the edge of a launcher's tile.
constexpr double Margin = 1.0 / 32.0;

struct TBounds {
  int Left = 0;
  int Top = 0;
  int Right = 0;  // one past the last column
  int Bottom = 0;  // one past the last row
};

std::size_t PixelOffset(const TRgbaPicture& picture, int x, int y) {
  const std::size_t pixel =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(x);
  return pixel * 4;
}

TRgbaPicture WithoutBackground(const TRgbaPicture& picture, TColour background) {
  TRgbaPicture keyed = picture;
  for (std::size_t offset = 0; offset + 3 < keyed.Rgba.size(); offset += 4) {
    const bool isBackground = keyed.Rgba[offset] == background.Red &&
                              keyed.Rgba[offset + 1] == background.Green &&
                              keyed.Rgba[offset + 2] == background.Blue;
    if (isBackground) keyed.Rgba[offset + 3] = 0;
  }
  return keyed;
}

std::optional<TBounds> VisibleBounds(const TRgbaPicture& picture) {
  TBounds bounds{picture.Width, picture.Height, 0, 0};
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      if (picture.Rgba[PixelOffset(picture, x, y) + 3] == 0) continue;
      bounds.Left = std::min(bounds.Left, x);
      bounds.Top = std::min(bounds.Top, y);
      bounds.Right = std::max(bounds.Right, x + 1);
      bounds.Bottom = std::max(bounds.Bottom, y + 1);
    }
  if (bounds.Left >= bounds.Right) return std::nullopt;
  return bounds;
}

// How much of the unit pixel [pixel, pixel + 1) lies in [from, to).
double Overlap(int pixel, double from, double to) {
  return std::max(0.0, std::min(to, pixel + 1.0) - std::max(from, static_cast<double>(pixel)));
}

std::uint8_t ToByte(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

std::optional<TRgbaPicture> MakeIcon(const TRgbaPicture& picture, TColour background, int size) {
  const TRgbaPicture keyed = WithoutBackground(picture, background);
  const std::optional<TBounds> bounds = VisibleBounds(keyed);
  if (!bounds || size <= 0) return std::nullopt;

  // The square of the picture that becomes the icon, in picture pixels.
  const int boundsWidth = bounds->Right - bounds->Left;
  const int boundsHeight = bounds->Bottom - bounds->Top;
  const double side = std::max(boundsWidth, boundsHeight) / (1.0 - 2.0 * Margin);
  const double left = bounds->Left + boundsWidth / 2.0 - side / 2.0;
  const double top = bounds->Top + boundsHeight / 2.0 - side / 2.0;
  const double step = side / size;

  const std::size_t iconPixels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  TRgbaPicture icon{size, size, std::vector<std::uint8_t>(iconPixels * 4)};
  for (int iconY = 0; iconY < size; ++iconY)
    for (int iconX = 0; iconX < size; ++iconX) {
      const double fromX = left + iconX * step;
      const double fromY = top + iconY * step;
      const int firstX = std::max(0, static_cast<int>(std::floor(fromX)));
      const int firstY = std::max(0, static_cast<int>(std::floor(fromY)));
      const int endX = std::min(keyed.Width, static_cast<int>(std::ceil(fromX + step)));
      const int endY = std::min(keyed.Height, static_cast<int>(std::ceil(fromY + step)));
      // Colours are summed weighted by their opacity: the background keeps
      // its colour when it turns transparent, and must not tint the edge of
      // the surface next to it.
      double opacity = 0.0;
      std::array<double, 3> colour{};
      for (int y = firstY; y < endY; ++y)
        for (int x = firstX; x < endX; ++x) {
          const std::size_t offset = PixelOffset(keyed, x, y);
          const double weight = Overlap(x, fromX, fromX + step) * Overlap(y, fromY, fromY + step) *
                                keyed.Rgba[offset + 3];
          opacity += weight;
          for (std::size_t channel = 0; channel < 3; ++channel)
            colour[channel] += weight * keyed.Rgba[offset + channel];
        }
      const std::size_t target = PixelOffset(icon, iconX, iconY);
      icon.Rgba[target + 3] = ToByte(opacity / (step * step));
      if (opacity == 0.0) continue;
      for (std::size_t channel = 0; channel < 3; ++channel)
        icon.Rgba[target + channel] = ToByte(colour[channel] / opacity);
    }
  return icon;
}
