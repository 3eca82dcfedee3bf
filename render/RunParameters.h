// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "expr/Postfix.h"

// The parameters of a renderer's runs: filled from the run's request at the
// start of every run, plus the compiled formulas and the durations of the
// last completed run of each method.
struct TRunParameters {
  std::int32_t SegmR = 0;
  std::int32_t SegmS = 0;
  std::string RovX;
  std::string RovY;
  std::string RovZ;
  double Alfa = 0.0;
  double Beta = 0.0;
  // The value the formula letter T stands for in every formula of the run.
  double VarT = 0.0;
  // Durations in seconds at the clock's full resolution; 0 while no run of
  // the method has completed.
  double TimeLayer = 0.0;
  double TimeSort = 0.0;
  TPostfix CodeX;
  TPostfix CodeY;
  TPostfix CodeZ;
  // The colour formula, a choice of the user's kept from run to run rather
  // than a field of the panel; none: the two flat colours.
  std::optional<std::string> RovColour;
  TPostfix CodeColour;
};
