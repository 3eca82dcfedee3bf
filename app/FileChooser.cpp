#include "app/FileChooser.h"

#include <QFile>
#include <QFileDialog>
#include <QString>
#include <QStringList>

std::string TSaveDialogChooser::ChooseSaveFile(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Save Picture"));
  dialog.setObjectName(QStringLiteral("SavePictureDialog"));
  // A platform dialog would look different on each desktop and could not be
  // driven by the tests.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({QStringLiteral("PNG files (*.png)")});
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.selectFile(QStringLiteral("vantora.png"));
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : QFile::encodeName(chosen.front()).toStdString();
}

TFileChooser& SaveDialogChooser() {
  static TSaveDialogChooser chooser;
  return chooser;
}
