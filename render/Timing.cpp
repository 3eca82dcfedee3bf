// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Timing.h"

#include "base/CheckedArithmetic.h"
#include "base/NumberText.h"

// Milliseconds are cut toward zero, so 1.2349 seconds gives 1234.9 and reads "1234".
std::string FormatMilliseconds(double seconds) {
  return std::to_string(TruncToInt32(seconds * 1000.0));
}

std::string FormatRatio(double timeLayer, double timeSort) {
  return FormatFixed(timeLayer / timeSort, 2, 1);
}
