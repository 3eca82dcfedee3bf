// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ProgressMeter.h"

#include <chrono>
#include <cmath>
#include <ostream>

namespace {

// Both thresholds are in seconds since Start: nothing is drawn during a run's first second, and
// after that a line is redrawn at most every tenth of a second.
constexpr double FirstShownAfter = 1.0;
constexpr double RedrawnAfter = 0.1;
// Moves to the start of the line and erases it.
constexpr const char* ClearLine = "\r\x1b[K";

// Pads only values below ten, so 7 gives "07" and 30 stays "30".
std::string TwoDigits(long long value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// 0:07, 12:30, 1:02:03.
std::string Duration(double seconds) {
  // Capping at 1e9 keeps a huge estimate within the integer; 3723.4 seconds rounds to 3723, giving
  // 1 hour, 2 minutes, 3 seconds, "1:02:03".
  const auto whole = static_cast<long long>(std::lround(std::fmin(seconds, 1e9)));
  const long long hours = whole / 3600;
  const long long minutes = whole / 60 % 60;
  if (hours > 0) return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(whole % 60);
  return std::to_string(minutes) + ":" + TwoDigits(whole % 60);
}

}  // namespace

std::string ProgressLine(const std::string& method, double fraction, double elapsedSeconds) {
  // Flooring keeps 0.999 at 99%, so 100% appears only when the fraction reaches one.
  const auto percent = static_cast<int>(std::floor(100 * fraction));
  std::string line = method + ": " + std::to_string(percent) + "% done, " + Duration(elapsedSeconds) + " elapsed";
  // Assumes a steady rate: 0.25 done after 12 seconds leaves 12 * 0.75 / 0.25 = 36 seconds.
  if (fraction > 0) line += ", about " + Duration(elapsedSeconds * (1 - fraction) / fraction) + " left";
  return line;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TProgressMeter::Start(const std::string& method) {
  Method = method;
  Started = Clock();
  LastShown = 0.0;
}

void TProgressMeter::Show(double fraction) { Show(fraction, Clock() - Started); }

void TProgressMeter::Show(double fraction, double elapsedSeconds) {
  if (elapsedSeconds < FirstShownAfter || elapsedSeconds - LastShown < RedrawnAfter) return;
  LastShown = elapsedSeconds;
  Shown = true;
  Terminal << ClearLine << ProgressLine(Method, fraction, elapsedSeconds) << std::flush;
}

void TProgressMeter::Clear() {
  // Only a drawn line is erased, so short runs leave the terminal untouched.
  if (!Shown) return;
  Shown = false;
  Terminal << ClearLine << std::flush;
}
