// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"

#include <QDir>
#include <QString>

QIcon ProgramIcon() {
  const QString theme = QStringLiteral(":/icons/hicolor");
  QIcon icon;
  // One folder a size, "32x32/apps/vantora.png", as the theme lays them out.
  for (const QString& size : QDir(theme).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    icon.addFile(theme + QLatin1Char('/') + size + QStringLiteral("/apps/vantora.png"));
  return icon;
}
