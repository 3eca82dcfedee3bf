#include "app/FileChooser.h"

#include <QFile>
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <array>

namespace {

struct TExportFilter {
  TExportFormat Format;
  const char* Filter;
  const char* Suffix;
};

constexpr std::array<TExportFilter, 4> ExportFilters{{
    {TExportFormat::Svg, "SVG files (*.svg)", "svg"},
    {TExportFormat::Pdf, "PDF files (*.pdf)", "pdf"},
    {TExportFormat::Obj, "OBJ meshes (*.obj)", "obj"},
    {TExportFormat::Stl, "STL meshes (*.stl)", "stl"},
}};

// The export filter of that text; the first for a text that is none of
// them.
const TExportFilter& FilterNamed(const QStringList& filters, const QString& text) {
  const qsizetype index = filters.indexOf(text);
  return ExportFilters.at(index < 0 ? 0 : static_cast<std::size_t>(index));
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
  dialog.setDefaultSuffix(QString::fromUtf8(suffix));
  dialog.selectFile(QString::fromUtf8(suggested));
}

std::string ChosenFile(const QFileDialog& dialog) {
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace

std::string TSaveDialogChooser::ChooseSaveFile(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Save Picture"));
  PrepareSaveDialog(dialog, "SavePictureDialog", {QStringLiteral("PNG files (*.png)")}, "png", "vantora.png");
  if (dialog.exec() != QDialog::Accepted) return {};
  return ChosenFile(dialog);
}

TExportFile TSaveDialogChooser::ChooseExportFile(QWidget* parent) {
  QFileDialog dialog(parent, QStringLiteral("Export"));
  QStringList filters;
  for (const TExportFilter& filter : ExportFilters) filters << QString::fromUtf8(filter.Filter);
  PrepareSaveDialog(dialog, "ExportDialog", filters, "svg", "vantora.svg");
  // A name typed without an extension takes that of the selected filter.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& selected) {
    dialog.setDefaultSuffix(QString::fromUtf8(FilterNamed(filters, selected).Suffix));
  });
  if (dialog.exec() != QDialog::Accepted) return {};
  return {ChosenFile(dialog), FilterNamed(filters, dialog.selectedNameFilter()).Format};
}

TFileChooser& SaveDialogChooser() {
  static TSaveDialogChooser chooser;
  return chooser;
}
