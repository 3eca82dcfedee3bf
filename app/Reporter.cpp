#include "app/Reporter.h"

#include <QMessageBox>
#include <QString>

void TMessageBoxReporter::ShowError(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(message),
                  QMessageBox::Ok);
  // A message may quote what the user typed; it must never be taken for markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
