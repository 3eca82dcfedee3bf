#pragma once

#include <string>

class QWidget;

// The forms "Export..." writes the view in.
enum class TExportFormat { Svg, Pdf, Obj, Stl, Ply };

// A file chosen for an export, and the form whose filter was selected.
struct TExportFile {
  std::string File;
  TExportFormat Filter = TExportFormat::Svg;
};

// Where the picture is saved to. The program asks the user in a file dialog;
// a test puts a chooser of its own in place, so that it never waits on a
// dialog.
class TFileChooser {
public:
  virtual ~TFileChooser() = default;
  // The file the user chose, in the file system's encoding; empty when the
  // user cancelled.
  virtual std::string ChooseSaveFile(QWidget* parent) = 0;
  // The same for "Export...", with the filter the user left selected.
  virtual TExportFile ChooseExportFile(QWidget* parent) = 0;
};

// Qt's own file dialog, the same on every desktop: "Save Picture", PNG
// files, vantora.png suggested; for an export "Export", a filter for each
// form, vantora.svg suggested.
class TSaveDialogChooser final : public TFileChooser {
public:
  std::string ChooseSaveFile(QWidget* parent) override;
  TExportFile ChooseExportFile(QWidget* parent) override;
};

// The chooser of the program. It holds no state, so one serves every panel.
TFileChooser& SaveDialogChooser();
