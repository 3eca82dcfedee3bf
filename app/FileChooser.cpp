// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileChooser.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "app/ExportName.h"

namespace {

// The filter text is also how the filter the dialog reports is mapped back to a form.
struct TExportFilter {
  TExportFormat Format;
  const char* Filter;
};

// The vector forms first, then the meshes, which are all "Export solid..."
// offers.
constexpr std::array<TExportFilter, 5> ExportFilters{{
    {TExportFormat::Svg, "SVG files (*.svg)"},
    {TExportFormat::Pdf, "PDF files (*.pdf)"},
    {TExportFormat::Obj, "OBJ meshes (*.obj)"},
    {TExportFormat::Stl, "STL meshes (*.stl)"},
    {TExportFormat::Ply, "PLY meshes (*.ply)"},
}};
// The span starts two past the first entry, at Obj, so the array must keep its two vector forms
// first.
constexpr std::span<const TExportFilter> MeshFilters(ExportFilters.begin() + 2, ExportFilters.end());

constexpr const char* SceneFilter = "Scene files (*.toml)";

// The export filter of that text; the first for a text that is none of
// them.
const TExportFilter& FilterNamed(std::span<const TExportFilter> filters, const QString& text) {
  const auto named = std::find_if(filters.begin(), filters.end(), [&text](const TExportFilter& filter) {
    return QString::fromUtf8(filter.Filter) == text;
  });
  // Filters match only by exact text. An unknown text falls back to the first: Svg in the full
  // list, Obj in the mesh list.
  return named == filters.end() ? filters.front() : *named;
}

// A save dialog of Qt's own: a platform dialog would look different on each
// desktop and could not be driven by the tests.
void PrepareSaveDialog(QFileDialog& dialog, const char* name, const QStringList& filters, const char* suffix,
                       const char* suggested) {
  dialog.setObjectName(QString::fromUtf8(name));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  // The dialog adds the suffix only to a name typed without one.
  dialog.setDefaultSuffix(QString::fromUtf8(suffix));
  dialog.selectFile(QString::fromUtf8(suggested));
}

std::string ChosenFile(const QFileDialog& dialog) {
  const QStringList chosen = dialog.selectedFiles();
  // encodeName gives the file system's local encoding, as the header promises. Only the first
  // selected file is used.
  return chosen.isEmpty() ? std::string() : QFile::encodeName(chosen.front()).toStdString();
}

// Asks for an export file in one of `filters`, the one of `suggested`
// selected and "vantora" in its form suggested.
TExportFile ChooseExportFileOf(QWidget* parent, const char* title, const char* name,
                               std::span<const TExportFilter> filters, TExportFormat suggested) {
  QFileDialog dialog(parent, QString::fromUtf8(title));
  QStringList texts;
  for (const TExportFilter& filter : filters) texts << QString::fromUtf8(filter.Filter);
  const std::string extension = ExportExtension(suggested);
  // The suggested name takes the suggested form's extension: Stl gives vantora.stl and the default
  // suffix stl.
  PrepareSaveDialog(dialog, name, texts, extension.c_str(), ("vantora." + extension).c_str());
  // If the suggested form is not among the filters, this loop selects nothing.
  for (const TExportFilter& filter : filters)
    if (filter.Format == suggested) dialog.selectNameFilter(QString::fromUtf8(filter.Filter));
  // A name typed without an extension takes that of the selected filter.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& selected) {
    // The span is copied into the lambda and views the static array, so it stays valid. Choosing
    // the PDF filter makes a typed "view" become "view.pdf".
    dialog.setDefaultSuffix(QString::fromUtf8(ExportExtension(FilterNamed(filters, selected).Format)));
  });
  // A cancel returns an empty file with the Svg filter, the TExportFile defaults.
  if (dialog.exec() != QDialog::Accepted) return {};
  // The form comes from the filter left selected, not from the extension of the name, so the two
  // can disagree.
  return {ChosenFile(dialog), FilterNamed(filters, dialog.selectedNameFilter()).Format};
}

}  // namespace

std::string AskSaveFile(QWidget* parent, const char* title, const char* name, const char* filter, const char* suffix,
                        const char* suggested) {
  QFileDialog dialog(parent, QString::fromUtf8(title));
  // There is a single filter, so nothing changes the suffix while the dialog is open.
  PrepareSaveDialog(dialog, name, {QString::fromUtf8(filter)}, suffix, suggested);
  if (dialog.exec() != QDialog::Accepted) return {};
  return ChosenFile(dialog);
}

std::string TSaveDialogChooser::ChooseSaveFile(QWidget* parent) {
  return AskSaveFile(parent, "Save Picture", "SavePictureDialog", "PNG files (*.png)", "png", "vantora.png");
}

TExportFile TSaveDialogChooser::ChooseExportFile(QWidget* parent) {
  return ChooseExportFileOf(parent, "Export", "ExportDialog", ExportFilters, TExportFormat::Svg);
}

TExportFile TSaveDialogChooser::ChooseSolidFile(QWidget* parent) {
  return ChooseExportFileOf(parent, "Export Solid", "ExportSolidDialog", MeshFilters, TExportFormat::Stl);
}

TRenameAnswer TSaveDialogChooser::AskRename(QWidget* parent, const std::string& typed, const std::string& renamed,
                                            TExportFormat format) {
  // Only the file names, not their folders, appear in the question.
  const QString typedName = QFileInfo(QFile::decodeName(typed.c_str())).fileName();
  const QString newName = QFileInfo(QFile::decodeName(renamed.c_str())).fileName();
  const QString extension = QString::fromUtf8(ExportExtension(format));
  QString text = QStringLiteral("%1 does not end in .%2, but %3 was chosen.\n\nExport to %4 instead?")
                     .arg(typedName, extension, extension.toUpper(), newName);
  // The warning is added only when the renamed file already exists, because Yes would overwrite
  // it.
  if (QFileInfo::exists(QFile::decodeName(renamed.c_str())))
    text += QStringLiteral(" The file there will be replaced.");
  // For "plot.png" typed with PDF chosen, the box reads: plot.png does not end in .pdf, but PDF
  // was chosen. Export to plot.pdf instead? No writes PDF to plot.png as typed.
  text += QStringLiteral("\n\nNo writes %1 to %2 as typed.").arg(extension.toUpper(), typedName);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Export"), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box.setObjectName(QStringLiteral("RenameQuestion"));
  // The names are the user's; they must never be taken for markup.
  box.setTextFormat(Qt::PlainText);
  // Enter answers Yes, the rename.
  box.setDefaultButton(QMessageBox::Yes);
  switch (box.exec()) {
  case QMessageBox::Yes: return TRenameAnswer::Rename;
  case QMessageBox::No: return TRenameAnswer::KeepName;
  // Any other result, Cancel included, writes nothing.
  default: return TRenameAnswer::Cancel;
  }
}

std::string TSaveDialogChooser::ChooseSceneToOpen(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Open Scene"));
  dialog.setObjectName(QStringLiteral("OpenSceneDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Only a file that exists can be accepted.
  dialog.setFileMode(QFileDialog::ExistingFile);
  // "All files" lets a scene saved under another extension be opened.
  dialog.setNameFilters({QString::fromUtf8(SceneFilter), QStringLiteral("All files (*)")});
  if (dialog.exec() != QDialog::Accepted) return {};
  return ChosenFile(dialog);
}

std::string TSaveDialogChooser::ChooseSceneToSave(QWidget* parent) {
  return AskSaveFile(parent, "Save Scene", "SaveSceneDialog", SceneFilter, "toml", "vantora.toml");
}

TFileChooser& SaveDialogChooser() {
  // Built on first use; every call returns this same chooser.
  static TSaveDialogChooser chooser;
  return chooser;
}
