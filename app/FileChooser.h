// SPDX-License-Identifier: GPL-3.0-or-later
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

// The user's answer when the name typed for an export ends in another
// extension than the chosen form's.
enum class TRenameAnswer {
  Rename,    // the form's extension in place of the typed one
  KeepName,  // the name as typed, the file in the chosen form all the same
  Cancel,    // nothing written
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
  // The same for "Export solid...", which offers the mesh forms alone.
  virtual TExportFile ChooseSolidFile(QWidget* parent) = 0;
  // Whether the export typed as `typed` goes to `renamed`, the name with the
  // extension of the chosen form `format`.
  virtual TRenameAnswer AskRename(QWidget* parent, const std::string& typed, const std::string& renamed,
                                  TExportFormat format) = 0;
  // The scene file to open, and the one to save the scene to; empty when
  // the user cancelled.
  virtual std::string ChooseSceneToOpen(QWidget* parent) = 0;
  virtual std::string ChooseSceneToSave(QWidget* parent) = 0;
};

// Qt's own file dialog, the same on every desktop: "Save Picture", PNG
// files, vantora.png suggested; for an export "Export", a filter for each
// form, vantora.svg suggested; for a solid "Export Solid", the mesh forms,
// vantora.stl suggested. The question of a rename is a message box. A scene
// is opened from and saved to a TOML file, vantora.toml suggested.
class TSaveDialogChooser final : public TFileChooser {
public:
  std::string ChooseSaveFile(QWidget* parent) override;
  TExportFile ChooseExportFile(QWidget* parent) override;
  TExportFile ChooseSolidFile(QWidget* parent) override;
  TRenameAnswer AskRename(QWidget* parent, const std::string& typed, const std::string& renamed,
                          TExportFormat format) override;
  std::string ChooseSceneToOpen(QWidget* parent) override;
  std::string ChooseSceneToSave(QWidget* parent) override;
};

// The chooser of the program. It holds no state, so one serves every panel.
// Asks for a file to write in a save dialog of Qt's own (object name
// `name`, one filter, `suffix` added to a name without one, `suggested`
// selected); empty when cancelled.
std::string AskSaveFile(QWidget* parent, const char* title, const char* name, const char* filter, const char* suffix,
                        const char* suggested);

TFileChooser& SaveDialogChooser();
