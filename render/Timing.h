// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

// Run times come from the monotonic clock, so that a run across midnight or
// across a change of the wall clock is never negative.
class TStopwatch {
public:
  void Start() { StartTime = Clock::now(); }
  // Seconds since Start, at the clock's full resolution.
  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - StartTime).count(); }

private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point StartTime{};
};

// The read-out of a run time: whole milliseconds, cut toward zero.
std::string FormatMilliseconds(double seconds);

// The read-out of the ratio of two durations: one decimal, halves away from
// zero.
std::string FormatRatio(double timeLayer, double timeSort);
