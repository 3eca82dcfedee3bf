#include "app/ViewWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QPalette>

#include "app/DesignFont.h"
#include "graphics/PictureSize.h"

TViewWindow::TViewWindow()
    : Panel(new QFrame(this)), Image(new TImageView(View.Image, Panel)) {
  setObjectName(QStringLiteral("Draw3D"));
  setWindowTitle(QStringLiteral("3-D View Window "));
  setFont(DesignFont(10));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  resize(PictureSize, PictureSize);

  Panel->setObjectName(QStringLiteral("Panel"));
  Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel->setLineWidth(1);
  Panel->setGeometry(0, 0, PictureSize, PictureSize);
  // The image stands one pixel in from the panel's corner, inside the bevel.
  Image->setGeometry(1, 1, PictureSize - 2, PictureSize - 2);
}

void TViewWindow::SetImageSize(int width, int height) {
  View.SetImageSize(width, height);
  Panel->resize(width, height);
  // At the picture's full size the image's last row and column lie beyond
  // the panel, which clips them: that is how the window has always looked.
  Image->resize(width, height);
  Image->update();
}

void TViewWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}

void TViewWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The picture and its frame leave the event to the window.
  event->accept();
  emit MenuRequested(event->globalPos());
}
