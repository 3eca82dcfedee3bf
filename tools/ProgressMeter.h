// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>

// Seconds on a clock that never goes back, from an origin of its own.
using TSecondsClock = std::function<double()>;

// The system's steady clock.
double SteadySeconds();

// The one-line progress meter of a long run on a terminal: the method, the
// fraction done, the time so far and an estimate of the time left, redrawn
// in place. It appears only once a run has gone on for a second, so that
// short runs print nothing, and is redrawn at most ten times a second.
class TProgressMeter {
public:
  // The meter reads `clock` for the time a run has taken.
  explicit TProgressMeter(std::ostream& terminal, TSecondsClock clock = SteadySeconds)
      : Terminal(terminal), Clock(std::move(clock)) {}

  // A run of `method` starts now.
  void Start(const std::string& method);
  void Show(double fraction);
  // The same with the time since Start given.
  void Show(double fraction, double elapsedSeconds);
  // Removes the line, if one is shown, so that what follows starts clean.
  void Clear();

private:
  std::ostream& Terminal;
  TSecondsClock Clock;
  std::string Method;
  double Started = 0.0;
  double LastShown = 0.0;
  bool Shown = false;
};

// "Layers: 42% done, 0:12 elapsed, about 0:17 left"; without an estimate
// while nothing is done yet.
std::string ProgressLine(const std::string& method, double fraction, double elapsedSeconds);
