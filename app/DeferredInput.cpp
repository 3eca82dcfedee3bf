// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeferredInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <memory>
#include <utility>

namespace {

// The user's input as Qt delivers it: mouse, wheel and keys to the window
// they were made in, and a key that is a shortcut (Ctrl+S, Ctrl+C) to its
// shortcut. Touch and tablet input that no widget takes reaches the windows
// again as mouse events.
bool IsUserInput(const QObject& target, const QEvent& event) {
  switch (event.type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    return target.isWindowType();
  case QEvent::Shortcut:
    return true;
  default:
    return false;
  }
}

// Makes an input event again, as it arrived. Qt shares the point of a mouse
// or wheel event with its pointing device, and making the device's next
// event moves that point in every event that shares it, copies included; so
// these are made afresh from their values just before they are delivered,
// as Qt makes its own. Other events are copied as they are.
std::function<std::unique_ptr<QEvent>()> RemakeOf(const QEvent& event) {
  switch (event.type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove: {
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    return [type = mouse.type(), local = mouse.position(), scene = mouse.scenePosition(),
            global = mouse.globalPosition(), button = mouse.button(), buttons = mouse.buttons(),
            modifiers = mouse.modifiers(), source = mouse.source(), device = mouse.pointingDevice(),
            time = mouse.timestamp()] {
      auto made = std::make_unique<QMouseEvent>(type, local, scene, global, button, buttons, modifiers, source, device);
      made->setTimestamp(time);
      return std::unique_ptr<QEvent>(std::move(made));
    };
  }
  case QEvent::Wheel: {
    const auto& wheel = static_cast<const QWheelEvent&>(event);
    return [local = wheel.position(), global = wheel.globalPosition(), pixels = wheel.pixelDelta(),
            angle = wheel.angleDelta(), buttons = wheel.buttons(), modifiers = wheel.modifiers(),
            phase = wheel.phase(), inverted = wheel.inverted(), source = wheel.source(),
            device = wheel.pointingDevice(), time = wheel.timestamp()] {
      auto made = std::make_unique<QWheelEvent>(local, global, pixels, angle, buttons, modifiers, phase, inverted,
                                                source, device);
      made->setTimestamp(time);
      return std::unique_ptr<QEvent>(std::move(made));
    };
  }
  default: {
    const std::shared_ptr<const QEvent> copy(event.clone());
    return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
  }
  }
}

}  // namespace

TDeferredInput::TDeferredInput(TWatch watch) : Watch(std::move(watch)) {
  QCoreApplication::instance()->installEventFilter(this);
}

TDeferredInput::~TDeferredInput() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

void TDeferredInput::ProcessWaiting() {
  HandOut();
  QCoreApplication::processEvents();
}

void TDeferredInput::ProcessAllButInput() {
  Keeping = true;
  QCoreApplication::processEvents();
  Keeping = false;
}

void TDeferredInput::Release() {
  if (Kept.empty() || HandOutPosted) return;
  HandOutPosted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        HandOutPosted = false;
        HandOut();
      },
      Qt::QueuedConnection);
}

bool TDeferredInput::eventFilter(QObject* watched, QEvent* event) {
  if (event == Replaying || !IsUserInput(*watched, *event)) return false;
  if (!Keeping && Kept.empty()) return false;
  if (Keeping && Watch) Watch(*watched, *event);
  Keep(watched, *event);
  // Between runs, input behind kept input waits its turn.
  if (!Keeping) Release();
  return true;
}

void TDeferredInput::Keep(QObject* target, const QEvent& event) {
  TKept kept{target, event.type(), {}, {}, RemakeOf(event)};
  if (event.type() == QEvent::MouseMove) {
    const auto& move = static_cast<const QMouseEvent&>(event);
    kept.Buttons = move.buttons();
    kept.Modifiers = move.modifiers();
    // Two moves in a row with the same buttons and keys held: only the
    // later position matters to anything that follows the mouse.
    TKept* last = Kept.empty() ? nullptr : &Kept.back();
    if (last != nullptr && last->Target == target && last->Type == QEvent::MouseMove &&
        last->Buttons == kept.Buttons && last->Modifiers == kept.Modifiers) {
      *last = std::move(kept);
      return;
    }
  }
  Kept.push_back(std::move(kept));
}

void TDeferredInput::HandOut() {
  // Inside a run's message processing the input waits for that run's end,
  // which releases it again.
  if (Keeping) return;
  // An input handed out may start a run, whose start hands out the rest
  // and whose end may keep more: each is taken off the queue before it is
  // delivered.
  while (!Kept.empty()) {
    const TKept next = std::move(Kept.front());
    Kept.pop_front();
    if (next.Target == nullptr) continue;
    const std::unique_ptr<QEvent> event = next.Remake();
    const QEvent* outer = std::exchange(Replaying, event.get());
    QCoreApplication::sendEvent(next.Target, event.get());
    Replaying = outer;
  }
}
