// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtHost.h"

#include <QScreen>

#include "app/ControlPanel.h"
#include "app/ProgramEnding.h"
#include "app/Reporter.h"
#include "app/ViewWindow.h"

TQtHost::TQtHost(TControl_Panel& controlPanel, QPushButton& exitButton, TReporter& reporter)
    : ControlPanel(controlPanel),
      Reporter(reporter),
      ExitClick(exitButton, [&controlPanel] { controlPanel.Exit(); }),
      Input([this](const QObject& target, const QEvent& event) { ExitClick.See(target, event); }) {}

void TQtHost::ProcessMessages() {
  Input.ProcessWaiting();
  LeaveIfEnding();
  const QScreen* screen = ControlPanel.ViewWindow().screen();
  Pacer.SetFrame(FixedFrame ? *FixedFrame : FrameOfRefreshRate(screen != nullptr ? screen->refreshRate() : 0));
  Pacer.BeginFrame();
}

void TQtHost::ShowView() { ControlPanel.ViewWindow().show(); }

void TQtHost::RepaintImage() {
  if (!Pacer.Due()) return;
  ShowPicture();
  Input.ProcessAllButInput();
  Pacer.BeginFrame();
  LeaveIfEnding();
}

// repaint(), not update(): the picture is on the screen when this returns,
// before the run paints on.
void TQtHost::ShowPicture() {
  ControlPanel.ViewWindow().Image()->repaint();
  Pacer.Shown();
}

void TQtHost::CatchUp() {
  if (Pacer.Behind()) ShowPicture();
}

void TQtHost::LeaveIfEnding() {
  if (!ControlPanel.Ending()) return;
  Input.Discard();
  throw TProgramEnding{};
}

void TQtHost::RunEnded() {
  CatchUp();
  ExitClick.RunEnded();
  Input.Release();
}

void TQtHost::ShowError(const std::string& message) {
  // The run that ends here has cleared the picture, or painted part of it,
  // since its last repaint; while the box is open the screen shows it as it
  // now stands.
  ShowPicture();
  // What the user did while the run painted meets the box, as it would have
  // from the window system's queue.
  ExitClick.RunEnded();
  Input.Release();
  Reporter.ShowError(message);
}

void TQtHost::ShowLayerTime(const std::string& text) {
  CatchUp();
  ControlPanel.ShowReadOut(TReadOut::LayerTime, text);
}

void TQtHost::ShowSortTime(const std::string& text) {
  CatchUp();
  ControlPanel.ShowReadOut(TReadOut::SortTime, text);
}

void TQtHost::ShowRatio(const std::string& text) { ControlPanel.ShowReadOut(TReadOut::Ratio, text); }
