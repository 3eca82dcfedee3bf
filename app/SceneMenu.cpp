// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SceneMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include <functional>

#include "app/ControlPanel.h"
#include "app/FileChooser.h"
#include "app/Reporter.h"
#include "app/ViewMenu.h"
#include "app/ViewWindow.h"
#include "io/WholeFile.h"
#include "render/SceneError.h"
#include "render/SceneFile.h"

namespace {

const QKeySequence OpenKeys(Qt::CTRL | Qt::Key_O);
const QKeySequence SaveKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);

// The characters of the x formula a surface's entry shows.
constexpr int LabelFormulaLength = 24;

// "2: x = cos(r)*s", the formula cut short with an ellipsis where it is
// long. "&" would mark a mnemonic in a menu entry.
QString SurfaceLabel(std::size_t index, const TSurfaceTexts& texts) {
  QString formula = QString::fromStdString(texts.RovX);
  if (formula.size() > LabelFormulaLength) formula = formula.left(LabelFormulaLength - 1) + QChar(0x2026);
  formula.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QStringLiteral("%1: x = %2").arg(index + 1).arg(formula);
}

QString FileName(const std::string& path) { return QFileInfo(QFile::decodeName(path.c_str())).fileName(); }

// The keys act in both windows, wherever the focus is in them.
void AddKeys(const QKeySequence& keys, QWidget& panel, QWidget& view, QObject* receiver,
             const std::function<void()>& act) {
  for (QWidget* window : {&panel, &view})
    QObject::connect(new QShortcut(keys, window), &QShortcut::activated, receiver, act);
}

}  // namespace

TSceneMenu::TSceneMenu(TControl_Panel& panel, TViewMenu& viewMenu, TReporter& reporter, TFileChooser& chooser)
    : Panel(panel),
      ViewMenu(viewMenu),
      Reporter(reporter),
      Chooser(chooser),
      Surfaces(new QMenu(QStringLiteral("Surfaces"), &viewMenu.Menu())),
      SurfaceGroup(new QActionGroup(Surfaces)) {
  QMenu& popup = viewMenu.Menu();
  QAction* first = popup.actions().value(0);
  auto* open = new QAction(QStringLiteral("Open Scene..."), &popup);
  auto* save = new QAction(QStringLiteral("Save Scene..."), &popup);
  popup.insertActions(first, {open, save});
  popup.insertMenu(first, Surfaces);
  popup.insertSeparator(first);
  Surfaces->setObjectName(QStringLiteral("SurfacesMenu"));
  SurfaceGroup->setExclusive(true);
  SurfacesEnd = Surfaces->addSeparator();
  Surfaces->addAction(QStringLiteral("Add Surface"), this, &TSceneMenu::Add);
  RemoveEntry = Surfaces->addAction(QStringLiteral("Remove Surface"), this, &TSceneMenu::Remove);

  // The keys are the windows' own; in the menu they are only shown.
  open->setShortcut(OpenKeys);
  save->setShortcut(SaveKeys);
  for (QAction* action : {open, save}) action->setShortcutContext(Qt::WidgetShortcut);
  connect(open, &QAction::triggered, this, &TSceneMenu::AskOpen);
  connect(save, &QAction::triggered, this, &TSceneMenu::AskSave);
  AddKeys(OpenKeys, panel, panel.ViewWindow(), this, [this] { AskOpen(); });
  AddKeys(SaveKeys, panel, panel.ViewWindow(), this, [this] { AskSave(); });
  // The edited surface's entry shows its x formula as typed by now.
  connect(Surfaces, &QMenu::aboutToShow, this, [this] {
    Keep();
    ListSurfaces();
  });
  ListSurfaces();
}

TScene TSceneMenu::Scene() {
  Keep();
  return Holding.Scene();
}

bool TSceneMenu::Open(const std::string& path) {
  try {
    Holding = TDesktopScene(LoadScene(path));
  } catch (const TSceneError& error) {
    Reporter.ShowError(error.what());
    return false;
  }
  Show();
  Panel.ViewWindow().ShowStatus(QStringLiteral("Opened %1").arg(FileName(path)));
  return true;
}

void TSceneMenu::AskOpen() {
  const std::string path = Chooser.ChooseSceneToOpen(&Panel.ViewWindow());
  if (!path.empty()) Open(path);
}

void TSceneMenu::AskSave() {
  const std::string path = Chooser.ChooseSceneToSave(&Panel.ViewWindow());
  if (path.empty()) return;
  std::string problem;
  try {
    problem = WriteWholeFile(path, SceneToml(Scene(), path));
  } catch (const TSceneError& error) {
    problem = error.what();
  }
  if (!problem.empty()) {
    Reporter.ShowError("The scene was not saved: " + problem);
    return;
  }
  // A scene file has no place for the light, which lights the whole
  // picture; the user is told rather than left to find it unlit.
  const QString saved = QStringLiteral("Saved %1").arg(FileName(path));
  Panel.ViewWindow().ShowStatus(ViewMenu.Choices().Light ? saved + QStringLiteral(", without the light") : saved);
}

void TSceneMenu::Edit(std::size_t index) {
  Keep();
  Holding.Edit(index);
  Show();
}

void TSceneMenu::Add() {
  Keep();
  Holding.Add();
  Show();
}

void TSceneMenu::Remove() {
  Keep();
  if (Holding.Remove()) Show();
}

void TSceneMenu::Keep() { Holding.Keep(Panel.Texts(), ViewMenu.Choices()); }

void TSceneMenu::Show() {
  const TPanelTexts texts = Holding.EditedTexts();
  for (const TPanelField& field : PanelFields) Panel.SetText(field.Text, FieldText(texts, field.Text));
  ViewMenu.ShowColouring(Holding.EditedSurface().Colouring);
  ListSurfaces();
}

void TSceneMenu::ListSurfaces() {
  const std::vector<TDesktopSurface>& surfaces = Holding.Surfaces();
  // Entries beyond the scene's surfaces go later: one of them may be the
  // entry being triggered.
  while (SurfaceEntries.size() > surfaces.size()) {
    Surfaces->removeAction(SurfaceEntries.back());
    SurfaceEntries.back()->deleteLater();
    SurfaceEntries.pop_back();
  }
  while (SurfaceEntries.size() < surfaces.size()) {
    const std::size_t index = SurfaceEntries.size();
    auto* entry = new QAction(Surfaces);
    entry->setCheckable(true);
    SurfaceGroup->addAction(entry);
    Surfaces->insertAction(SurfacesEnd, entry);
    connect(entry, &QAction::triggered, this, [this, index] { Edit(index); });
    SurfaceEntries.push_back(entry);
  }
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    SurfaceEntries[i]->setText(SurfaceLabel(i, surfaces[i].Texts));
    SurfaceEntries[i]->setChecked(i == Holding.EditedIndex());
  }
  RemoveEntry->setEnabled(surfaces.size() > 1);
}
