// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What the windowing side does during a run. The desktop program implements it
// with the real windows; THeadlessHost serves the tests, the benchmarks and
// the command-line renderer, so that all of them run the very same runs.
class THost {
public:
  virtual ~THost() = default;

  // Lets the waiting window messages be processed, once.
  virtual void ProcessMessages() = 0;
  virtual void ShowView() = 0;
  // Brings the image to the screen before returning.
  virtual void RepaintImage() = 0;
  // Shows a message in a modal error box and returns when it is closed.
  virtual void ShowError(const std::string& message) = 0;
  virtual void ShowLayerTime(const std::string& text) = 0;
  virtual void ShowSortTime(const std::string& text) = 0;
  virtual void ShowRatio(const std::string& text) = 0;
  // The time of a Depth run, which the panel has no read-out for.
  virtual void ShowDepthTime(const std::string& /*text*/) {}

  // How far a run has come, from 0 to 1, told at each of its repaints; a
  // host that shows no progress ignores it.
  virtual void ShowProgress(double /*fraction*/) {}
  // Asked at each repaint: true ends the run there, without a message, as
  // a run ended by the user (TOutcomeKind::Stopped).
  virtual bool StopRequested() { return false; }
};
