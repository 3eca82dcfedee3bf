// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "app/DeferredInput.h"
#include "app/ExitClick.h"
#include "app/RepaintPacer.h"
#include "render/Host.h"

class QPushButton;
class TControl_Panel;
class TReporter;

// The runs' view of the windows: the panel's texts and read-outs, the view
// window and its image, and the error box.
//
// A run asks for a repaint after every slab or hundred cells. The picture
// goes to the screen at most once a display frame (TRepaintPacer), and
// always before the run's time read-out, before an error box and when the
// run ends; the waiting window messages are processed right after each
// picture, so that a close request or the Exit button ends the program
// within a frame or a slab. The other input waits for the run's end
// (TDeferredInput).
class TQtHost final : public THost {
public:
  // The Exit button is the panel's: its click ends the program even while
  // a run keeps the other input waiting.
  TQtHost(TControl_Panel& controlPanel, QPushButton& exitButton, TReporter& reporter);

  // A run processes the waiting messages once, as it starts.
  void ProcessMessages() override;
  void ShowView() override;
  void RepaintImage() override;
  void ShowError(const std::string& message) override;
  void ShowLayerTime(const std::string& text) override;
  void ShowSortTime(const std::string& text) override;
  void ShowRatio(const std::string& text) override;
  // Brings the screen up to the picture and hands the input that arrived
  // while the run painted back to the event loop.
  void RunEnded();

  // The least time between two pictures a run brings to the screen: the
  // refresh interval of the view window's screen, unless set here. Zero
  // brings every repaint to the screen.
  void SetFrame(std::optional<TRepaintPacer::TClock::duration> frame) { FixedFrame = frame; }

private:
  void ShowPicture();
  void CatchUp();
  // Ends the run once the program is ending (TProgramEnding).
  void LeaveIfEnding();

  TControl_Panel& ControlPanel;
  TReporter& Reporter;
  TRepaintPacer Pacer;
  std::optional<TRepaintPacer::TClock::duration> FixedFrame;
  TExitClick ExitClick;
  TDeferredInput Input;
};
