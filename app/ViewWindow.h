// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QTimer>
#include <QWidget>

#include "app/ImageView.h"
#include "graphics/Draw3D.h"

class QLabel;

// The view window Draw3D: shows the picture the runs paint and owns the view
// state they paint it with. It is the program's main window: closing it ends
// the program.
class TViewWindow final : public QWidget {
  Q_OBJECT

public:
  TViewWindow();

  // Gives the view a fresh white bitmap and sizes Panel and Image to it.
  // Panel and Image keep that size and place whatever the window's size.
  void SetImageSize(int width, int height);
  // Shows a line at the foot of the picture for a few seconds, over the
  // picture on the screen, whose pixels it leaves as they are: what an
  // export wrote, the range a run coloured by. A second line replaces the
  // first.
  void ShowStatus(const QString& text);

  // The view state the runs paint with, and the picture they paint into it.
  TDraw3D& ViewState() { return View; }
  const TImage& Picture() const { return View.Image; }
  // The raised panel that fills the window, and the image control on it
  // that shows the picture.
  QFrame* Panel() const { return PanelFrame; }
  TImageView* Image() const { return ImageControl; }

signals:
  // The window was closed: the program is to end.
  void Closed();
  // A right click on the picture or the Menu key asks for the context menu
  // at this point of the screen.
  void MenuRequested(QPoint globalPosition);

protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void PlaceStatus();

  TDraw3D View;
  QFrame* PanelFrame;
  TImageView* ImageControl;
  QLabel* Status;
  QTimer StatusTimer;
};
