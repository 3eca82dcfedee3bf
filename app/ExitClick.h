// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QEvent;
class QObject;
class QPushButton;

// The one click a run does not keep waiting: Exit. It watches the input a
// run keeps; a press of the left button over the Exit button holds the
// button down, and the release over it ends the program at once, as the
// click would have once the run had ended. A release elsewhere lets the
// button up again. Either way the kept press and release are handed out
// after the run as usual, and do what a click does then.
class TExitClick {
public:
  TExitClick(QPushButton& button, std::function<void()> exit);

  // Sees an input that a run keeps, as it arrives.
  void See(const QObject& target, const QEvent& event);
  // The run has ended: a press still held is handed out with the rest.
  void RunEnded();

private:
  bool Over(const QObject& target, const QEvent& event) const;

  QPushButton& Button;
  std::function<void()> Exit;
  bool Pressed = false;
};
