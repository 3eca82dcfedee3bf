// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormulaQuestion.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace {

// A text line rather than a number box: a spin box would show and read
// numbers in the user's locale, and the program reads "." as the point
// everywhere.
std::optional<std::string> AskLine(QWidget* parent, const char* name, const char* title, const char* label,
                                   const std::string& current) {
  // The object name comes from the caller, so the colour formula and the thickness dialogs each
  // carry their own name.
  QInputDialog dialog(parent);
  dialog.setObjectName(QString::fromUtf8(name));
  dialog.setWindowTitle(QString::fromUtf8(title));
  dialog.setLabelText(QString::fromUtf8(label));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(QString::fromStdString(current));
  // Cancel or closing the dialog gives no answer. Otherwise the text comes back exactly as typed,
  // even when empty; the caller reads and checks it.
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

std::optional<TLevelAnswer> TFormulaDialog::AskLevelLines(QWidget* parent, const TLevelAnswer& current) {
  // The layout, fields, label and buttons are all children of this stack dialog, so they are
  // deleted with it when the function returns. Their text can still be read after exec because the
  // dialog lives until then.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("LevelLinesDialog"));
  dialog.setWindowTitle(QStringLiteral("Level lines"));
  auto* layout = new QFormLayout(&dialog);
  auto* formula = new QLineEdit(QString::fromStdString(current.Formula), &dialog);
  formula->setObjectName(QStringLiteral("LevelFormula"));
  // Text, not a spin box, for the reason AskLine gives.
  auto* count = new QLineEdit(QString::fromStdString(current.Count), &dialog);
  count->setObjectName(QStringLiteral("LevelCount"));
  layout->addRow(QStringLiteral("levels(r,s) ="), formula);
  layout->addRow(QStringLiteral("Count:"), count);
  layout->addRow(new QLabel(QStringLiteral("An empty formula draws no level lines."), &dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  // Without these two connections the OK and Cancel buttons would not close the dialog, and exec
  // would not return through them.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Both lines come back as typed. An empty formula is a valid answer, not a cancel.
  return TLevelAnswer{formula->text().toStdString(), count->text().toStdString()};
}

TFormulaQuestion& FormulaDialog() {
  // A function-local static, built on the first call. TFormulaDialog has no fields, so every
  // caller can share this one instance through the base type.
  static TFormulaDialog dialog;
  return dialog;
}
