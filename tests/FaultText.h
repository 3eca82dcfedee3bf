// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "base/FloatingPointFault.h"

// The text of the floating-point fault an action raises, or "no fault".
template <typename F>
std::string FaultText(F&& action) {
  try {
    action();
  } catch (const TFloatingPointFault& fault) {
    return fault.what();
  }
  return "no fault";
}
