// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool writes on a terminal: the line of the progress meter.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/ProgressMeter.h"
#include "tests/tools/ToolRun.h"
#include "tools/RenderTool.h"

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

// The meter reads its own clock from Start on.
TEST(ProgressMeter, TimesARunByItsClock) {
  std::ostringstream terminal;
  double now = 100.0;
  TProgressMeter meter(terminal, [&now] { return now; });
  meter.Start("Sort");
  now = 100.5;
  meter.Show(0.1);
  EXPECT_EQ(terminal.str(), "");
  now = 112.0;
  meter.Show(0.4);
  EXPECT_EQ(terminal.str(), "\r\x1b[KSort: 40% done, 0:12 elapsed, about 0:18 left");
}

long long Occurrences(const std::string& text, const std::string& part) {
  long long count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// What a run of the tool writes on standard error, a terminal or not, timed
// by a clock that moves a quarter of a second at each reading, so that
// every run lasts long enough to show its progress, however fast it is.
std::string StandardError(const std::vector<std::string>& arguments, bool terminal) {
  double now = 0.0;
  TToolContext context = TestContext();
  context.ErrIsTerminal = terminal;
  context.Clock = [&now] { return now += 0.25; };
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunRenderTool(arguments, out, err, context), 0) << err.str();
  return err.str();
}

// On a terminal a run over a second shows one line of progress, redrawn in
// place and removed at the end; --quiet shows none, and nor does a standard
// error that is no terminal.
TEST(ProgressMeter, ALongRunOnATerminalShowsItsProgress) {
  const std::string shown = StandardError({"--method", "layers"}, true);
  EXPECT_TRUE(shown.starts_with("\r\x1b[KLayers: ")) << shown;
  EXPECT_NE(shown.find("% done, 0:01 elapsed, about "), std::string::npos) << shown;
  EXPECT_GT(Occurrences(shown, "\r\x1b[KLayers: "), 1) << shown;
  EXPECT_TRUE(shown.ends_with(" left\r\x1b[K")) << shown;

  const std::string both = StandardError({"--method", "both"}, true);
  EXPECT_NE(both.find(" left\r\x1b[K\r\x1b[KSort: "), std::string::npos) << both;

  EXPECT_EQ(StandardError({"--method", "layers", "--quiet"}, true), "");
  EXPECT_EQ(StandardError({"--method", "layers"}, false), "");
}

}  // namespace
