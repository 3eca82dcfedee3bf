// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DesignFont.h"

#include <QFontDatabase>
#include <QString>

// The height is set in pixels, not points, so it stays the same whatever the screen's resolution
// setting.
QFont DesignFont(int pixelHeight) {
  const QString designFace = QStringLiteral("MS Sans Serif");
  QFont font(QFontDatabase::hasFamily(designFace) ? designFace : QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelHeight);
  return font;
}
