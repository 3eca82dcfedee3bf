// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QStringList>

#include <charconv>

#include <utility>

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
#include "render/LevelLines.h"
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

// Why the colour or the level formula, named by `label`, cannot serve a
// run, as a run would say it, naming the formula; empty when it compiles.
std::string FormulaProblem(const char* label, const std::string& formula) {
  TPostfix code;
  try {
    const TMessage message = CompileExpression(formula, code);
    if (message == TMessage::None) return {};
    return std::string(MessageText(message)) + "\n" + FormulaLine(label, formula);
  } catch (const TFloatingPointFault& fault) {
    return std::string(fault.what()) + "\n" + FormulaLine(label, formula);
  }
}

// The count of levels typed: a whole number from 1 to MaxLevels, or none.
std::optional<int> LevelCount(const std::string& typed) {
  int count = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), count);
  if (error != std::errc() || end != typed.data() + typed.size() || count < 1 || count > MaxLevels)
    return std::nullopt;
  return count;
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
  QAction* lines = Checkable(*Popup, nullptr, "Lines", false);
  Popup->addAction(QStringLiteral("Level Lines..."), this, &TViewMenu::AskLevelLines);
  Popup->addSeparator();
  // The third method, beside the panel's two, and where the two go wrong.
  Popup->addAction(QStringLiteral("Depth"), this, &TViewMenu::DepthRequested);
  Differences = Popup->addAction(QStringLiteral("Differences"), this, &TViewMenu::DifferencesRequested);
  Popup->addSeparator();
  // Frames in which the formula letter T moves, played in the view or
  // written as an animation.
  PlayAction = Popup->addAction(QString(), this, &TViewMenu::PlayRequested);
  ShowPlaying(false);
  Popup->addAction(QStringLiteral("Export Animation..."), this, &TViewMenu::ExportAnimationRequested);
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
  // The differences are the two painters' from Depth, which the lines
  // style does not paint.
  connect(lines, &QAction::toggled, this, [this](bool on) {
    Chosen.Lines = on;
    Differences->setEnabled(!on);
  });
  connect(Save, &QAction::triggered, &pictureExport, &TPictureExport::Save);
  connect(Copy, &QAction::triggered, &pictureExport, &TPictureExport::Copy);
  connect(&view, &TViewWindow::MenuRequested, this, &TViewMenu::Open);
}

TRunRequest TViewMenu::Request(TScene scene, TRunMethod method, double varT) const {
  return TRunRequest{std::move(scene), Chosen.RunMethod(method), Chosen.Light, Chosen.Levels, varT};
}

TRunRequest TViewMenu::PrepareRun(TScene scene, TRunMethod method, double varT) {
  LastRun = Request(std::move(scene), method, varT);
  return *LastRun;
}

void TViewMenu::ShowColouring(const TSurfaceColouring& colouring) {
  static_cast<TSurfaceColouring&>(Chosen) = colouring;
  ColourAction(colouring.Colour)->setChecked(true);
  // The formula dialog starts from the surface's own formula.
  if (colouring.Colour == TColourChoice::ByFormula) TypedFormula = colouring.ColourFormula;
}

void TViewMenu::ShowPlaying(bool playing) {
  PlayAction->setText(playing ? QStringLiteral("Stop") : QStringLiteral("Play..."));
}

void TViewMenu::RunEnded(const TRunStats& stats) {
  // Once a run has painted, a later one that ends before it paints leaves
  // the picture to save as it stands and the grid to export with its holes.
  if (stats.CellsPainted > 0) {
    for (QAction* action : {Save, Copy, ExportAction, ExportSolidAction}) action->setEnabled(true);
    PictureExport.SetEnabled(true);
  }
  // The line drawing is no painter: its time stands here, and the panel's
  // read-outs keep the painters' times and their ratio.
  QStringList status;
  if (LastRun && LastRun->Method == TRunMethod::Lines && stats.Completed)
    status << QStringLiteral("Lines: %1 ms").arg(QString::fromStdString(FormatMilliseconds(stats.Seconds)));
  if (stats.ColourMin && stats.ColourMax)
    status << QStringLiteral("%1 from %2 to %3")
                  .arg(QString::fromUtf8(ColourLabel), Shown(*stats.ColourMin), Shown(*stats.ColourMax));
  if (stats.Levels) {
    QStringList levels;
    for (const double level : *stats.Levels) levels << Shown(level);
    status << QStringLiteral("%1 at %2").arg(QString::fromUtf8(LevelsLabel),
                                             levels.isEmpty() ? QStringLiteral("no level") : levels.join(QStringLiteral(", ")));
  }
  if (!status.isEmpty()) View.ShowStatus(status.join(QStringLiteral("; ")));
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
  if (const std::string problem = FormulaProblem(ColourLabel, *formula); !problem.empty()) {
    ColourAction(Chosen.Colour)->setChecked(true);
    Reporter.ShowError(problem);
    return;
  }
  Chosen.ColourFormula = *formula;
  ChooseColour(TColourChoice::ByFormula);
}

void TViewMenu::AskLevelLines() {
  const std::optional<TLevelAnswer> answer = Question.AskLevelLines(&View, TypedLevels);
  // A cancelled question keeps the level lines as they were; an empty
  // formula turns them off; a formula or a count that would end the next
  // run is told now, and the lines stay as they were.
  if (!answer) return;
  TypedLevels = *answer;
  if (answer->Formula.empty()) {
    Chosen.Levels.reset();
    return;
  }
  if (const std::string problem = FormulaProblem(LevelsLabel, answer->Formula); !problem.empty()) {
    Reporter.ShowError(problem);
    return;
  }
  const std::optional<int> count = LevelCount(answer->Count);
  if (!count) {
    Reporter.ShowError("The count of level lines must be a whole number from 1 to " + std::to_string(MaxLevels) +
                       ", not " + answer->Count);
    return;
  }
  Chosen.Levels = TLevelRequest{answer->Formula, *count, {}};
}

QAction* TViewMenu::ColourAction(TColourChoice choice) const {
  switch (choice) {
  case TColourChoice::TwoColours: return TwoColours;
  case TColourChoice::ByHeight: return ByHeight;
  case TColourChoice::ByFormula: return ByFormula;
  }
  return TwoColours;
}
