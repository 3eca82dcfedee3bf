#include "app/QtHost.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

#include "app/ControlPanel.h"
#include "app/Reporter.h"
#include "app/ViewWindow.h"

TPanelTexts TQtHost::ReadPanel() { return Panel.Texts(); }

void TQtHost::ProcessMessages() { QCoreApplication::processEvents(); }

void TQtHost::ShowView() { Panel.Draw3D->show(); }

// repaint(), not update(): the picture must be on the screen before the run
// paints on, and the run gives the event loop no chance to paint it later.
void TQtHost::RepaintImage() { Panel.Draw3D->Image->repaint(); }

void TQtHost::ShowError(const std::string& message) {
  // The run that ends here has cleared the picture, or painted part of it,
  // since its last repaint; while the box is open the screen shows it as it
  // now stands.
  Panel.Draw3D->Image->update();
  Reporter.ShowError(message);
}

void TQtHost::ShowLayerTime(const std::string& text) {
  Panel.EditTimeLayer->setText(QString::fromStdString(text));
}

void TQtHost::ShowSortTime(const std::string& text) {
  Panel.EditTimeSort->setText(QString::fromStdString(text));
}

void TQtHost::ShowRatio(const std::string& text) { Panel.EditRatio->setText(QString::fromStdString(text)); }
