// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <chrono>

#include "app/DesignFont.h"
#include "graphics/PictureSize.h"

TViewWindow::TViewWindow()
    : PanelFrame(new QFrame(this)), ImageControl(new TImageView(View.Image, PanelFrame)), Status(new QLabel(this)) {
  setObjectName(QStringLiteral("Draw3D"));
  setWindowTitle(QStringLiteral("3-D View Window "));
  setFont(DesignFont(10));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
  resize(PictureSize, PictureSize);

  PanelFrame->setObjectName(QStringLiteral("Panel"));
  PanelFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelFrame->setLineWidth(1);
  PanelFrame->setGeometry(0, 0, PictureSize, PictureSize);
  // The image stands one pixel in from the panel's corner, inside the bevel.
  ImageControl->setGeometry(1, 1, PictureSize - 2, PictureSize - 2);

  Status->setObjectName(QStringLiteral("Status"));
  // A file name is the user's; it must never be taken for markup.
  Status->setTextFormat(Qt::PlainText);
  Status->setAutoFillBackground(true);
  Status->setBackgroundRole(QPalette::ToolTipBase);
  Status->setForegroundRole(QPalette::ToolTipText);
  Status->setMargin(2);
  Status->hide();
  StatusTimer.setSingleShot(true);
  StatusTimer.setInterval(std::chrono::seconds(6));
  connect(&StatusTimer, &QTimer::timeout, Status, &QWidget::hide);
}

void TViewWindow::ShowStatus(const QString& text) {
  Status->setText(text);
  PlaceStatus();
  Status->raise();
  Status->show();
  StatusTimer.start();
}

// At the foot of the picture as far as the window shows it, as wide as the
// text or the picture, whichever is narrower.
void TViewWindow::PlaceStatus() {
  const int bottom = std::min(height(), PanelFrame->height());
  const int width = std::min(Status->sizeHint().width(), std::min(this->width(), PanelFrame->width()));
  const int lineHeight = Status->sizeHint().height();
  Status->setGeometry(0, bottom - lineHeight, width, lineHeight);
}

void TViewWindow::SetImageSize(int width, int height) {
  View.SetImageSize(width, height);
  PanelFrame->resize(width, height);
  // At the picture's full size the image's last row and column lie beyond
  // the panel, which clips them: that is how the window has always looked.
  ImageControl->resize(width, height);
  ImageControl->update();
  PlaceStatus();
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

void TViewWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceStatus();
}
