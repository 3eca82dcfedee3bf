#include "app/QtHost.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

#include "app/ControlPanel.h"
#include "app/ProgramEnding.h"
#include "app/Reporter.h"
#include "app/ViewWindow.h"

TPanelTexts TQtHost::ReadPanel() { return Panel.Texts(); }

void TQtHost::ProcessMessages() {
  QCoreApplication::processEvents();
  LeaveIfEnding();
}

void TQtHost::ShowView() { Panel.Draw3D->show(); }

// repaint(), not update(): the picture must be on the screen before the run
// paints on, and the run gives the event loop no chance to paint it later.
void TQtHost::RepaintImage() {
  Panel.Draw3D->Image->repaint();
  // Clicks and keys wait for the end of the run, but the other messages are
  // let through, a request to close the view window among them, so that the
  // program ends within a moment even in the middle of a long sweep.
  Input.ProcessAllButInput();
  LeaveIfEnding();
}

void TQtHost::LeaveIfEnding() {
  if (!Panel.Ending()) return;
  Input.Discard();
  throw TProgramEnding{};
}

void TQtHost::RunEnded() { Input.Release(); }

void TQtHost::ShowError(const std::string& message) {
  // The run that ends here has cleared the picture, or painted part of it,
  // since its last repaint; while the box is open the screen shows it as it
  // now stands.
  Panel.Draw3D->Image->update();
  // What the user did while the run painted meets the box, as it would have
  // from the window system's queue.
  Input.Release();
  Reporter.ShowError(message);
}

void TQtHost::ShowLayerTime(const std::string& text) {
  Panel.EditTimeLayer->setText(QString::fromStdString(text));
}

void TQtHost::ShowSortTime(const std::string& text) {
  Panel.EditTimeSort->setText(QString::fromStdString(text));
}

void TQtHost::ShowRatio(const std::string& text) { Panel.EditRatio->setText(QString::fromStdString(text)); }
