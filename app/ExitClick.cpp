// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExitClick.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <utility>

TExitClick::TExitClick(QPushButton& button, std::function<void()> exit) : Button(button), Exit(std::move(exit)) {}

void TExitClick::See(const QObject& target, const QEvent& event) {
  const QEvent::Type type = event.type();
  // Only presses, double clicks and releases count; moves and wheel turns pass by.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
    return;
  if (static_cast<const QMouseEvent&>(event).button() != Qt::LeftButton) return;
  const bool over = Over(target, event);
  // A press lands either over the button or elsewhere: it holds the button down, or lets it up and
  // clears Pressed.
  if (type != QEvent::MouseButtonRelease) {
    Pressed = over;
    Button.setDown(over);
    return;
  }
  // A click needs both the press and the release over the button. Pressing outside and releasing
  // over it ends nothing.
  const bool clicked = Pressed && over;
  Pressed = false;
  Button.setDown(false);
  if (clicked) Exit();
}

void TExitClick::RunEnded() {
  if (!Pressed) return;
  Pressed = false;
  Button.setDown(false);
}

bool TExitClick::Over(const QObject& target, const QEvent& event) const {
  const QWidget* window = Button.window();
  // Input to another window, or a hidden or disabled button, never counts as over it.
  if (&target != window->windowHandle() || !Button.isVisible() || !Button.isEnabled()) return false;
  // The window's input comes in the window's coordinates.
  const QPointF position = static_cast<const QMouseEvent&>(event).position();
  // mapFrom turns the window position into the button's own coordinates, which rect() covers from
  // 0,0.
  return Button.rect().contains(Button.mapFrom(window, position.toPoint()));
}
