// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormulaQuestion.h"

#include <QInputDialog>
#include <QString>

namespace {

// A text line rather than a number box: a spin box would show and read
// numbers in the user's locale, and the program reads "." as the point
// everywhere.
std::optional<std::string> AskLine(QWidget* parent, const char* name, const char* title, const char* label,
                                   const std::string& current) {
  QInputDialog dialog(parent);
  dialog.setObjectName(QString::fromUtf8(name));
  dialog.setWindowTitle(QString::fromUtf8(title));
  dialog.setLabelText(QString::fromUtf8(label));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(QString::fromStdString(current));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

}  // namespace

std::optional<std::string> TFormulaDialog::AskColourFormula(QWidget* parent, const std::string& current) {
  return AskLine(parent, "ColourFormulaDialog", "Colour by formula", "colour(r,s) =", current);
}

std::optional<std::string> TFormulaDialog::AskThickness(QWidget* parent, const std::string& current) {
  return AskLine(parent, "ThicknessDialog", "Export solid", "Thickness of the solid:", current);
}

TFormulaQuestion& FormulaDialog() {
  static TFormulaDialog dialog;
  return dialog;
}
