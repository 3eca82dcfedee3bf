// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Reporter.h"

#include <QMessageBox>
#include <QString>

#include "app/ProgramIcon.h"

void TMessageBoxReporter::ShowError(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(message),
                  QMessageBox::Ok);
  // A message may quote what the user typed; it must never be taken for markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void TMessageBoxReporter::ShowAbout(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("About Vantora"), QString::fromStdString(text),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setIconPixmap(ProgramIcon().pixmap(64, 64));
  box.exec();
}
