#pragma once

#include <QFrame>
#include <QWidget>

#include "app/ImageView.h"
#include "graphics/Draw3D.h"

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

  // The view state, with the picture in View.Image.
  TDraw3D View;
  QFrame* Panel;
  TImageView* Image;

signals:
  // The window was closed: the program is to end.
  void Closed();
  // A right click on the picture or the Menu key asks for the context menu
  // at this point of the screen.
  void MenuRequested(QPoint globalPosition);

protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};
