// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>

#include "app/ImageView.h"

namespace {

// The fast row conversion against Qt's own reading of a blue-green-red
// buffer, over widths that leave every remainder of the four- and
// sixteen-pixel steps.
TEST(TConvertRows, AgreesWithQtsConversionOfTheBuffer) {
  // These widths fall just below, on and just above multiples of four and sixteen, so the tail
  // loops after the wide steps get exercised.
  for (const int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 20, 31, 32, 35, 499, 500}) {
    SCOPED_TRACE(width);
    const int height = 3;
    TImage picture;
    picture.Resize(width, height);
    // A linear congruential generator, seeded per width, fills every byte, and only its top byte
    // is kept because the low bits repeat with short periods.
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(width);
    for (int y = 0; y < height; ++y)
      for (int byte = 0; byte < 3 * width; ++byte) {
        state = state * 1664525u + 1013904223u;
        picture.ScanLine(y)[byte] = static_cast<std::uint8_t>(state >> 24);
      }

    // Filling with black makes any pixel the conversion leaves unwritten stand out against the
    // reference.
    QImage screen(width, height, QImage::Format_RGB32);
    screen.fill(Qt::black);
    ConvertRows(picture, screen, 0, height - 1);

    // Qt reads the same bytes as BGR888 with the picture's own stride, so row padding is skipped
    // alike.
    const QImage reference =
        QImage(picture.Bits(), width, height, static_cast<qsizetype>(picture.BytesPerLine()), QImage::Format_BGR888)
            .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, reference);
  }
}

TEST(TConvertRows, TouchesOnlyTheRowsAsked) {
  TImage picture;
  picture.Resize(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int byte = 0; byte < 15; ++byte) picture.ScanLine(y)[byte] = 0;
  QImage screen(5, 4, QImage::Format_RGB32);
  // The picture is all zero, so this colour marks exactly the rows left untouched.
  screen.fill(qRgb(1, 2, 3));
  ConvertRows(picture, screen, 1, 2);
  for (int y = 0; y < 4; ++y) {
    SCOPED_TRACE(y);
    const QRgb expected = (y == 1 || y == 2) ? qRgb(0, 0, 0) : qRgb(1, 2, 3);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(screen.pixel(x, y), expected);
  }
}

}  // namespace
