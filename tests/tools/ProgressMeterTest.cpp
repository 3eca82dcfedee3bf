// What the tool writes on a terminal: the line of the progress meter.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/ProgressMeter.h"

namespace {

TEST(ProgressLine, GivesTheFractionTheTimeSoFarAndAnEstimate) {
  EXPECT_EQ(ProgressLine("Layers", 0.0, 1.2), "Layers: 0% done, 0:01 elapsed");
  EXPECT_EQ(ProgressLine("Layers", 0.25, 10), "Layers: 25% done, 0:10 elapsed, about 0:30 left");
  EXPECT_EQ(ProgressLine("Sort", 0.999, 3725), "Sort: 99% done, 1:02:05 elapsed, about 0:04 left");
  EXPECT_EQ(ProgressLine("Layers", 0.5, 754), "Layers: 50% done, 12:34 elapsed, about 12:34 left");
}

// Nothing in the first second, then at most ten lines a second, each drawn
// over the last; Clear removes the line only if one was drawn.
TEST(ProgressMeter, ShowsOnlyRunsOverASecondAndRedrawsInPlace) {
  std::ostringstream terminal;
  TProgressMeter meter(terminal);
  meter.Start("Layers");
  meter.Show(0.5, 0.9);
  meter.Clear();
  EXPECT_EQ(terminal.str(), "");

  meter.Start("Layers");
  meter.Show(0.5, 1.0);
  meter.Show(0.55, 1.05);
  meter.Show(0.6, 1.2);
  meter.Clear();
  EXPECT_EQ(terminal.str(),
            "\r\x1b[KLayers: 50% done, 0:01 elapsed, about 0:01 left"
            "\r\x1b[KLayers: 60% done, 0:01 elapsed, about 0:01 left"
            "\r\x1b[K");
}

}  // namespace
