#pragma once

#include <QObject>

#include <functional>
#include <vector>

// Lets a run process the window messages that arrive while it paints,
// except the user's clicks, keys and wheel turns: those are kept aside, in
// order, and handed back to the event loop once the run has ended, so that
// they take effect as if they had waited in the window system's queue.
// Qt itself counts a request to close a window as user input, which would
// keep the view window's close button waiting for the end of a long run.
class TDeferredInput final : public QObject {
public:
  // Sends one kept input to its window.
  using TReplay = std::function<void()>;

  TDeferredInput();
  ~TDeferredInput() override;
  TDeferredInput(const TDeferredInput&) = delete;
  TDeferredInput& operator=(const TDeferredInput&) = delete;

  // Processes the waiting window messages once, keeping user input aside.
  void ProcessAllButInput();
  // Posts the kept input back to the windows it was meant for.
  void Release();
  // Forgets the kept input: the program is ending.
  void Discard() { Kept.clear(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool Keeping = false;
  std::vector<TReplay> Kept;
};
