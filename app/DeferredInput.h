// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

// The user's clicks, keys and wheel turns that arrive while a run keeps the
// thread wait for its end and are then handled in the order they were made,
// as if just made. A run processes the other window messages now and then,
// a request to close the view window among them (Qt itself counts that as
// input, which would keep the close button waiting for the end of a long
// run); the input that arrives meanwhile is taken out of Qt's delivery at
// the window it was meant for, copied, and kept here. Once the run has
// ended, the copies go back to their windows, one at a time from the event
// loop; input that arrives while copies still wait is kept behind them, so
// that nothing overtakes what was made before it.
class TDeferredInput final : public QObject {
public:
  // Sees each input a run keeps, as it arrives.
  using TWatch = std::function<void(const QObject& target, const QEvent& event)>;

  explicit TDeferredInput(TWatch watch = {});
  ~TDeferredInput() override;
  TDeferredInput(const TDeferredInput&) = delete;
  TDeferredInput& operator=(const TDeferredInput&) = delete;

  // As a run starts: hands the kept input to its windows, in order, then
  // processes the waiting window messages once.
  void ProcessWaiting();
  // During a run: processes the waiting window messages once, keeping the
  // user's input aside.
  void ProcessAllButInput();
  // As a run ends: the event loop hands the kept input out when it next
  // gets to it.
  void Release();
  // Forgets the kept input: the program is ending.
  void Discard() { Kept.clear(); }
  bool Waiting() const { return !Kept.empty(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // An input as it arrived, made again when it is handed out.
  struct TKept {
    QPointer<QObject> Target;
    QEvent::Type Type = QEvent::None;
    // Of a mouse move: what it held, to merge it with the next.
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    std::function<std::unique_ptr<QEvent>()> Remake;
  };

  void Keep(QObject* target, const QEvent& event);
  void HandOut();

  TWatch Watch;
  bool Keeping = false;
  bool HandOutPosted = false;
  // The kept input being handed back, which passes the filter.
  const QEvent* Replaying = nullptr;
  std::deque<TKept> Kept;
};
