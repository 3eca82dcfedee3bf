#include "app/DeferredInput.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWindow>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Puts user input that a window received from the window system back into
// the window system's queue, as if it had only now arrived; none for any
// other event. The widgets get their input from their window, so keeping it
// at the window keeps all of it; touch and tablet input reach the widgets as
// mouse events. Back in the queue the input meets whatever the event loop
// does next exactly as the window system's own would, also in the runs'
// message processing, which an event posted to an object would not.
TDeferredInput::TReplay ReplayOfUserInput(QWindow* window, const QEvent& event) {
  using Queue = QWindowSystemInterface;
  using Later = QWindowSystemInterface::AsynchronousDelivery;
  const QPointer<QWindow> target(window);
  switch (event.type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove: {
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    // A double click is a press to the window system; Qt makes the double
    // click from two presses.
    const QEvent::Type type = mouse.type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : mouse.type();
    return [=, time = mouse.timestamp(), device = mouse.pointingDevice(), local = mouse.position(),
            global = mouse.globalPosition(), buttons = mouse.buttons(), button = mouse.button(),
            modifiers = mouse.modifiers(), source = mouse.source()] {
      if (target != nullptr)
        Queue::handleMouseEvent<Later>(target, time, device, local, global, buttons, button, type, modifiers,
                                       source);
    };
  }
  case QEvent::KeyPress:
  case QEvent::KeyRelease: {
    const auto& key = static_cast<const QKeyEvent&>(event);
    // Shortcuts were looked for when the key first arrived.
    return [=, time = key.timestamp(), type = key.type(), code = key.key(),
            modifiers = key.modifiers(), scanCode = key.nativeScanCode(), virtualKey = key.nativeVirtualKey(),
            nativeModifiers = key.nativeModifiers(), text = key.text(), autoRepeat = key.isAutoRepeat(),
            count = key.count()] {
      if (target != nullptr)
        Queue::handleExtendedKeyEvent(target, time, type, code, modifiers, scanCode, virtualKey,
                                      nativeModifiers, text, autoRepeat, static_cast<ushort>(count), false);
    };
  }
  case QEvent::Wheel: {
    const auto& wheel = static_cast<const QWheelEvent&>(event);
    return [=, time = wheel.timestamp(), device = wheel.pointingDevice(), local = wheel.position(),
            global = wheel.globalPosition(), pixelDelta = wheel.pixelDelta(), angleDelta = wheel.angleDelta(),
            modifiers = wheel.modifiers(), phase = wheel.phase(), source = wheel.source(),
            inverted = wheel.inverted()] {
      if (target != nullptr)
        Queue::handleWheelEvent(target, time, device, local, global, pixelDelta, angleDelta, modifiers, phase,
                                source, inverted);
    };
  }
  default:
    return {};
  }
}

}  // namespace

TDeferredInput::TDeferredInput() { QCoreApplication::instance()->installEventFilter(this); }

TDeferredInput::~TDeferredInput() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

void TDeferredInput::ProcessAllButInput() {
  Keeping = true;
  QCoreApplication::processEvents();
  Keeping = false;
}

void TDeferredInput::Release() {
  for (const TReplay& replay : Kept) replay();
  Kept.clear();
}

bool TDeferredInput::eventFilter(QObject* watched, QEvent* event) {
  if (!Keeping || !watched->isWindowType()) return false;
  TReplay replay = ReplayOfUserInput(qobject_cast<QWindow*>(watched), *event);
  if (!replay) return false;
  Kept.push_back(std::move(replay));
  return true;
}
