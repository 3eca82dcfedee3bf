// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

#include "app/DesktopScene.h"
#include "render/Scene.h"

class QAction;
class QActionGroup;
class QMenu;
class TControl_Panel;
class TFileChooser;
class TReporter;
class TViewMenu;

// The scene entries at the head of the view window's menu: "Open Scene...",
// "Save Scene..." and the "Surfaces" submenu, which lists the surfaces to
// pick the one the panel edits and adds and removes surfaces. Ctrl+O and
// Ctrl+Shift+S open and save from either window.
//
// It holds the scene. The panel shows the view and the edited surface; a
// switch to another surface keeps the panel's texts and the menu's colour
// choice of the one left, and shows those of the other.
class TSceneMenu final : public QObject {
  Q_OBJECT

public:
  TSceneMenu(TControl_Panel& panel, TViewMenu& viewMenu, TReporter& reporter, TFileChooser& chooser);

  // The whole scene as the panel and the menu hold it now.
  TScene Scene();
  const TDesktopScene& Held() const { return Holding; }

  // Opens the scene file at `path` in place of the scene: the panel shows
  // its view and first surface. A file that cannot be read as a scene is
  // reported, naming the file, the line and the problem, and changes
  // nothing; false then.
  bool Open(const std::string& path);
  // Asks for a file and opens it, or saves the scene there, whole or not at
  // all; a file not written is reported.
  void AskOpen();
  void AskSave();

  // The panel edits surface `index` (from 0) from now on.
  void Edit(std::size_t index);
  // A surface of the panel's defaults after the last, edited from now on.
  void Add();
  // Removes the edited surface, never the last one.
  void Remove();

private:
  void Keep();
  // Shows the edited surface in the panel and the menu.
  void Show();
  // Brings the "Surfaces" submenu up to date with the scene.
  void ListSurfaces();

  TControl_Panel& Panel;
  TViewMenu& ViewMenu;
  TReporter& Reporter;
  TFileChooser& Chooser;
  TDesktopScene Holding;
  QMenu* Surfaces;
  QActionGroup* SurfaceGroup;
  std::vector<QAction*> SurfaceEntries;
  QAction* SurfacesEnd;
  QAction* RemoveEntry;
};
