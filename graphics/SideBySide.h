// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Runs task(0) .. task(count - 1), side by side where it may and in any
// order, and returns when all have returned; the tasks must not throw.
// Empty: one after the other on the calling thread. The runs hand their
// thread pool in through this, so that a picture's export takes the threads
// the user asked for and none beyond them.
using TSideBySide = std::function<void(int count, const std::function<void(int)>& task)>;

// Calls the tasks through `sideBySide`, or in turn when it is empty.
inline void RunSideBySide(const TSideBySide& sideBySide, int count, const std::function<void(int)>& task) {
  if (sideBySide) {
    sideBySide(count, task);
    return;
  }
  for (int i = 0; i < count; ++i) task(i);
}
