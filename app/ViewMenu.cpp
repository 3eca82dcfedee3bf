// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

#include "app/ExportName.h"
#include "app/FileChooser.h"
#include "app/FormulaQuestion.h"
#include "app/PictureExport.h"
#include "app/Reporter.h"
#include "app/ViewWindow.h"
#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "expr/Compile.h"
#include "render/Colouring.h"
#include "render/ProgramAbout.h"
#include "render/RunOutcome.h"

namespace {

QAction* Checkable(QMenu& menu, QActionGroup* group, const char* text, bool checked) {
  QAction* action = menu.addAction(QString::fromUtf8(text));
  action->setCheckable(true);
  action->setChecked(checked);
  if (group != nullptr) group->addAction(action);
  return action;
}

// Why the colour formula cannot colour a run, as a run would say it,
// naming the formula; empty when it compiles.
std::string ColourFormulaProblem(const std::string& formula) {
  TPostfix code;
  try {
    const TMessage message = CompileExpression(formula, code);
    if (message == TMessage::None) return {};
    return std::string(MessageText(message)) + "\n" + FormulaLine(ColourLabel, formula);
  } catch (const TFloatingPointFault& fault) {
    return std::string(fault.what()) + "\n" + FormulaLine(ColourLabel, formula);
  }
}

// A number as the status line shows it, with "." whatever the locale.
QString Shown(double value) { return QString::fromStdString(FormatGeneral(value, 6)); }

QString FileName(const std::string& path) { return QFileInfo(QFile::decodeName(path.c_str())).fileName(); }

}  // namespace

TViewMenu::TViewMenu(TViewWindow& view, TPictureExport& pictureExport, TReporter& reporter, TFileChooser& chooser,
                     TFormulaQuestion& question)
    : View(view),
      PictureExport(pictureExport),
      Reporter(reporter),
      Chooser(chooser),
      Question(question),
      Popup(new QMenu(&view)),
      ExportProgressShown(&ExportProgressDialog()) {
  Popup->setObjectName(QStringLiteral("ViewMenu"));
  QMenu* colours = Popup->addMenu(QStringLiteral("Colours"));
  colours->setObjectName(QStringLiteral("ColoursMenu"));
  auto* group = new QActionGroup(colours);
  group->setExclusive(true);
  TwoColours = Checkable(*colours, group, "Two colours", true);
  ByHeight = Checkable(*colours, group, "By height", false);
  ByFormula = Checkable(*colours, group, "By formula...", false);
  QAction* light = Checkable(*Popup, nullptr, "Light", false);
  Popup->addSeparator();
  // The third method, beside the panel's two, and where the two go wrong.
  Popup->addAction(QStringLiteral("Depth"), this, &TViewMenu::DepthRequested);
  Popup->addAction(QStringLiteral("Differences"), this, &TViewMenu::DifferencesRequested);
  Popup->addSeparator();
  // Frames in which the formula letter T moves, played in the view or
  // written as an animation.
  PlayAction = Popup->addAction(QString(), this, &TViewMenu::PlayRequested);
  ShowPlaying(false);
  Popup->addAction(QString::fromUtf8("Export Animation\u2026"), this, &TViewMenu::ExportAnimationRequested);
  Popup->addSeparator();
  Save = Popup->addAction(QStringLiteral("Save Picture..."));
  Save->setShortcut(QKeySequence::Save);
  Copy = Popup->addAction(QStringLiteral("Copy"));
  Copy->setShortcut(QKeySequence::Copy);
  ExportAction = Popup->addAction(QStringLiteral("Export..."), this, &TViewMenu::ExportRequested);
  ExportSolidAction = Popup->addAction(QStringLiteral("Export solid..."), this, &TViewMenu::ExportSolidRequested);
  // Before a run there is nothing to save or export.
  for (QAction* action : {Save, Copy, ExportAction, ExportSolidAction}) action->setEnabled(false);
  PictureExport.SetEnabled(false);
  Popup->addSeparator();
  Popup->addAction(QStringLiteral("About Vantora..."), this, [this] { Reporter.ShowAbout(VersionText("Vantora")); });

  // The shortcuts are the view window's own (TPictureExport); here they are
  // only shown.
  for (QAction* action : {Save, Copy}) action->setShortcutContext(Qt::WidgetShortcut);
  connect(TwoColours, &QAction::triggered, this, [this] { ChooseColour(TColourChoice::TwoColours); });
  connect(ByHeight, &QAction::triggered, this, [this] { ChooseColour(TColourChoice::ByHeight); });
  connect(ByFormula, &QAction::triggered, this, &TViewMenu::AskFormula);
  connect(light, &QAction::toggled, this, [this](bool on) { Chosen.Light = on; });
  connect(Save, &QAction::triggered, &pictureExport, &TPictureExport::Save);
  connect(Copy, &QAction::triggered, &pictureExport, &TPictureExport::Copy);
  connect(&view, &TViewWindow::MenuRequested, this, &TViewMenu::Open);
}

TRunRequest TViewMenu::PrepareRun(const TPanelTexts& texts, TRunMethod method, double varT) {
  LastRun = Chosen.Request(texts, method);
  LastRun->VarT = varT;
  return *LastRun;
}

void TViewMenu::ShowPlaying(bool playing) {
  PlayAction->setText(playing ? QStringLiteral("Stop") : QString::fromUtf8("Play\u2026"));
}

void TViewMenu::RunEnded(const TRunStats& stats) {
  // Once a run has painted, a later one that ends before it paints leaves
  // the picture to save as it stands and the grid to export with its holes.
  if (stats.CellsPainted > 0) {
    for (QAction* action : {Save, Copy, ExportAction, ExportSolidAction}) action->setEnabled(true);
    PictureExport.SetEnabled(true);
  }
  if (stats.ColourMin && stats.ColourMax)
    View.ShowStatus(QStringLiteral("%1 from %2 to %3")
                        .arg(QString::fromUtf8(ColourLabel), Shown(*stats.ColourMin), Shown(*stats.ColourMax)));
}

void TViewMenu::Export(const TPanelTexts& current) {
  const TExportFile chosen = Chooser.ChooseExportFile(&View);
  if (chosen.File.empty()) return;
  Write(chosen, current, 0.0);
}

void TViewMenu::ExportSolid(const TPanelTexts& current) {
  const std::optional<double> thickness = AskThickness();
  if (!thickness) return;
  const TExportFile chosen = Chooser.ChooseSolidFile(&View);
  if (chosen.File.empty()) return;
  Write(chosen, current, *thickness);
}

std::optional<double> TViewMenu::AskThickness() {
  const std::optional<std::string> typed = Question.AskThickness(&View, TypedThickness);
  if (!typed) return std::nullopt;
  TypedThickness = *typed;
  double thickness = 0.0;
  try {
    thickness = TextToReal(*typed);
  } catch (const TNumberFormatError&) {
    thickness = 0.0;
  } catch (const TFloatingPointFault&) {
    thickness = 0.0;
  }
  if (thickness > 0) return thickness;
  Reporter.ShowError("The thickness must be a number above 0, not " + *typed);
  return std::nullopt;
}

std::optional<std::string> TViewMenu::FileToWrite(const TExportFile& chosen) {
  const TExportName name = ExportNameFor(chosen.File, chosen.Filter);
  if (!name.Renamed) return name.File;
  switch (Chooser.AskRename(&View, chosen.File, name.File, chosen.Filter)) {
  case TRenameAnswer::Rename: return name.File;
  case TRenameAnswer::KeepName: return chosen.File;
  case TRenameAnswer::Cancel: break;
  }
  return std::nullopt;
}

void TViewMenu::Write(const TExportFile& chosen, const TPanelTexts& current, double thickness) {
  const std::optional<std::string> file = FileToWrite(chosen);
  if (!file) return;
  const TImage& picture = View.Picture();
  TExportResult result;
  ExportProgressShown->Watch(&View, [&](const TShareProgress& progress) {
    result = ExportView(LastRun, current, picture.Width(), picture.Height(), *file, chosen.Filter, thickness,
                        progress);
  });
  // A cancelled export wrote nothing, as the user asked.
  if (result.Cancelled) return;
  if (!result.Written) {
    Reporter.ShowError("The export was not written: " + result.Text);
    return;
  }
  const QString written = QStringLiteral("Exported %1").arg(FileName(*file));
  View.ShowStatus(result.Summary.empty() ? written : written + QStringLiteral(": ") + QString::fromStdString(result.Summary));
  if (!result.Text.empty()) Reporter.ShowError(result.Text);
}

void TViewMenu::Open(QPoint globalPosition) { Popup->popup(globalPosition); }

void TViewMenu::ChooseColour(TColourChoice choice) {
  Chosen.Colour = choice;
  ColourAction(choice)->setChecked(true);
}

void TViewMenu::AskFormula() {
  const std::optional<std::string> formula = Question.AskColourFormula(&View, TypedFormula);
  // An empty or cancelled entry keeps the colours as they were; so does a
  // formula that would end the next run at once, which is told now.
  if (!formula || formula->empty()) {
    ColourAction(Chosen.Colour)->setChecked(true);
    return;
  }
  TypedFormula = *formula;
  if (const std::string problem = ColourFormulaProblem(*formula); !problem.empty()) {
    ColourAction(Chosen.Colour)->setChecked(true);
    Reporter.ShowError(problem);
    return;
  }
  Chosen.ColourFormula = *formula;
  ChooseColour(TColourChoice::ByFormula);
}

QAction* TViewMenu::ColourAction(TColourChoice choice) const {
  switch (choice) {
  case TColourChoice::TwoColours: return TwoColours;
  case TColourChoice::ByHeight: return ByHeight;
  case TColourChoice::ByFormula: return ByFormula;
  }
  return TwoColours;
}
