// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include "graphics/Image.h"

// The image control of the view window: shows the core's 24-bit picture as
// it stands at the moment of painting.
class TImageView final : public QWidget {
  Q_OBJECT

public:
  TImageView(const TImage& picture, QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TImage& Picture;
  // The screen takes 32-bit pixels; the rows to be painted are converted
  // into this image, which lives as long as the control so that a paint
  // allocates nothing.
  QImage Screen;
};

// Copies rows firstRow to lastRow of a blue-green-red picture into a
// Format_RGB32 image of the same size.
void ConvertRows(const TImage& picture, QImage& screen, int firstRow, int lastRow);
