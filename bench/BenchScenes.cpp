// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchScenes.h"

#include <cstdio>

#include "base/NumberText.h"
#include "graphics/PictureSize.h"

namespace {

// How many values a walk from `first` to `last` in `segments` steps visits:
// the accumulated steps decide, not the segment count.
int WalkValues(double first, double last, int segments) {
  const double step = (last - first) / segments;
  int values = 0;
  double value = first;
  do {
    ++values;
    value = value + step;
  } while (value <= last);
  return values;
}

// An upper limit near 6.28 whose walk from `first` in points - 1 segments
// visits exactly `points` values.
std::string UpperLimit(const std::string& first, int points) {
  char last[32];
  for (int nudge = 0; nudge < 40; ++nudge) {
    const int sign = nudge % 2 == 0 ? 1 : -1;
    std::snprintf(last, sizeof last, "%.9f", 6.28 + sign * (nudge / 2) * 1e-9);
    if (WalkValues(TextToReal(first), TextToReal(last), points - 1) == points) return last;
  }
  return "6.28";
}

}  // namespace

TPanelTexts TorusPanel(int points) {
  TPanelTexts panel;
  panel.Surface.SegmR = std::to_string(points - 1);
  panel.Surface.SegmS = std::to_string(points - 1);
  panel.Surface.R2 = UpperLimit(panel.Surface.R1, points);
  panel.Surface.S2 = UpperLimit(panel.Surface.S1, points);
  return panel;
}

TBenchProgram::TBenchProgram(int threads) : Renderer(View, Host, TSweepLimits{}, threads) {
  View.SetImageSize(PictureSize, PictureSize);
}
