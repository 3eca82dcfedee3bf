#include "app/FormulaQuestion.h"

#include <QInputDialog>
#include <QString>

std::optional<std::string> TFormulaDialog::AskColourFormula(QWidget* parent, const std::string& current) {
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("ColourFormulaDialog"));
  dialog.setWindowTitle(QStringLiteral("Colour by formula"));
  dialog.setLabelText(QStringLiteral("colour(r,s) ="));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(QString::fromStdString(current));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

TFormulaQuestion& FormulaDialog() {
  static TFormulaDialog dialog;
  return dialog;
}
