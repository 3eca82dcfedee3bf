#include "app/ViewMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

#include "app/FormulaQuestion.h"
#include "app/PictureExport.h"
#include "app/Reporter.h"
#include "app/ViewWindow.h"

namespace {

QAction* Checkable(QMenu& menu, QActionGroup* group, const char* text, bool checked) {
  QAction* action = menu.addAction(QString::fromUtf8(text));
  action->setCheckable(true);
  action->setChecked(checked);
  if (group != nullptr) group->addAction(action);
  return action;
}

}  // namespace

TViewMenu::TViewMenu(TViewWindow& view, TPictureExport& pictureExport, TReporter& reporter, TFileChooser& chooser,
                     TFormulaQuestion& question)
    : View(view), Reporter(reporter), Chooser(chooser), Question(question), Popup(new QMenu(&view)),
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
  QAction* save = Popup->addAction(QStringLiteral("Save Picture..."));
  save->setShortcut(QKeySequence::Save);
  QAction* copy = Popup->addAction(QStringLiteral("Copy"));
  copy->setShortcut(QKeySequence::Copy);
  Popup->addAction(QStringLiteral("Export..."), this, &TViewMenu::ExportRequested);

  // The shortcuts are the view window's own (TPictureExport); here they are
  // only shown.
  for (QAction* action : {save, copy}) action->setShortcutContext(Qt::WidgetShortcut);
  connect(TwoColours, &QAction::triggered, this, [this] { ChooseColour(TColourChoice::TwoColours); });
  connect(ByHeight, &QAction::triggered, this, [this] { ChooseColour(TColourChoice::ByHeight); });
  connect(ByFormula, &QAction::triggered, this, &TViewMenu::AskFormula);
  connect(light, &QAction::toggled, this, [this](bool on) { Chosen.Light = on; });
  connect(save, &QAction::triggered, &pictureExport, &TPictureExport::Save);
  connect(copy, &QAction::triggered, &pictureExport, &TPictureExport::Copy);
  connect(&view, &TViewWindow::MenuRequested, this, &TViewMenu::Open);
}

void TViewMenu::PrepareRun(const TPanelTexts& texts, bool layers, TRunParameters& parameters) {
  Chosen.ApplyTo(parameters, View.View, texts.RovZ);
  LastRun = TPaintedRun{texts, layers, parameters.RovColour, View.View.Light};
}

void TViewMenu::Export(const TPanelTexts& current) {
  const TExportFile chosen = Chooser.ChooseExportFile(&View);
  if (chosen.File.empty()) return;
  const TImage& picture = View.View.Image;
  TExportResult result;
  ExportProgressShown->Watch(&View, [&](const TShareProgress& progress) {
    result = ExportView(LastRun, current, picture.Width(), picture.Height(), chosen.File,
                        ExportFormatOf(chosen.File, chosen.Filter), progress);
  });
  // A cancelled export wrote nothing, as the user asked.
  if (result.Cancelled) return;
  if (!result.Written)
    Reporter.ShowError("The export was not written: " + result.Text);
  else if (!result.Text.empty())
    Reporter.ShowError(result.Text);
}

void TViewMenu::Open(QPoint globalPosition) { Popup->popup(globalPosition); }

void TViewMenu::ChooseColour(TColourChoice choice) {
  Chosen.Colour = choice;
  ColourAction(choice)->setChecked(true);
}

void TViewMenu::AskFormula() {
  const std::optional<std::string> formula = Question.AskColourFormula(&View, Chosen.ColourFormula);
  // An empty or cancelled entry keeps the colours as they were.
  if (!formula || formula->empty()) {
    ColourAction(Chosen.Colour)->setChecked(true);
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
