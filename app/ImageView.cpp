// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ImageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr std::uint32_t Opaque = 0xFF000000u;

// Pixels first to width - 1 of a row.
void ConvertRowPortable(const std::uint8_t* row, std::uint32_t* target, int first, int width) {
  int x = first;
  const std::uint8_t* source = row + 3 * x;
  if constexpr (std::endian::native == std::endian::little) {
    // Four pixels are twelve bytes, three little-endian words: B0 G0 R0 B1 |
    // G1 R1 B2 G2 | R2 B3 G3 R3. Shifting the words apart gives the four
    // 0xRRGGBB values at once, about twice as fast as byte by byte.
    for (; x + 4 <= width; x += 4, source += 12) {
      std::uint32_t word[3];
      std::memcpy(word, source, sizeof word);
      target[x] = Opaque | word[0];
      target[x + 1] = Opaque | (word[0] >> 24) | (word[1] << 8);
      target[x + 2] = Opaque | (word[1] >> 16) | (word[2] << 16);
      target[x + 3] = Opaque | (word[2] >> 8);
    }
  }
  for (; x < width; ++x, source += 3)
    target[x] = Opaque | std::uint32_t{source[2]} << 16 | std::uint32_t{source[1]} << 8 | source[0];
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels a step with byte shuffles, three times faster again than
// the portable loop; the repaint cost is part of every run's time. Chosen at
// run time, since the baseline x86-64 target has no SSSE3.
__attribute__((target("ssse3"))) void ConvertRowShuffled(const std::uint8_t* row, std::uint32_t* target,
                                                          int width) {
  // Bytes 0..11 of a register hold four pixels; each takes its blue, green
  // and red in place and a zero (index with the top bit set) for alpha.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i alpha = _mm_set1_epi32(-16777216);  // 0xFF000000
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const std::uint8_t* source = row + 3 * x;
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16));
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 32));
    auto* out = reinterpret_cast<__m128i*>(target + x);
    _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(first, spread), alpha));
    _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(second, first, 12), spread), alpha));
    _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(_mm_alignr_epi8(third, second, 8), spread), alpha));
    _mm_storeu_si128(out + 3, _mm_or_si128(_mm_shuffle_epi8(_mm_srli_si128(third, 4), spread), alpha));
  }
  ConvertRowPortable(row, target, x, width);
}

bool CanShuffle() {
  static const bool Supported = __builtin_cpu_supports("ssse3");
  return Supported;
}
#endif

void ConvertRow(const std::uint8_t* row, std::uint32_t* target, int width) {
#if defined(__x86_64__) || defined(__i386__)
  if (CanShuffle()) {
    ConvertRowShuffled(row, target, width);
    return;
  }
#endif
  ConvertRowPortable(row, target, 0, width);
}

}  // namespace

void ConvertRows(const TImage& picture, QImage& screen, int firstRow, int lastRow) {
  for (int y = firstRow; y <= lastRow; ++y)
    ConvertRow(picture.ScanLine(y), reinterpret_cast<std::uint32_t*>(screen.scanLine(y)), picture.Width());
}

TImageView::TImageView(const TImage& picture, QWidget* parent) : QWidget(parent), Picture(picture) {
  setObjectName(QStringLiteral("Image"));
  // Every pixel is painted from the picture, so Qt need not clear first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect pictureRect(0, 0, Picture.Width(), Picture.Height());
  // Before the first bitmap, or if the control is ever larger than it.
  for (const QRect& uncovered : event->region().subtracted(pictureRect)) painter.fillRect(uncovered, Qt::white);
  const QRect dirty = event->rect() & pictureRect;
  if (dirty.isEmpty()) return;

  if (Screen.size() != pictureRect.size()) Screen = QImage(pictureRect.size(), QImage::Format_RGB32);
  // Only the rows to be painted are converted: a repaint during a run pays
  // one conversion of what is seen, and a 32-bit image reaches the backing
  // store as a plain copy.
  ConvertRows(Picture, Screen, dirty.top(), dirty.bottom());
  painter.drawImage(dirty.topLeft(), Screen, dirty);
}
