// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/Image.h"
#include "graphics/PictureSize.h"
#include "io/PngFile.h"
#include "ToolRun.h"
#include "tools/RenderTool.h"

namespace {

std::string TemporaryPng(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("vantora_" + name + ".png")).string();
}

// Pixels whose colour differs between two pictures of the same size.
long long DifferingPixels(const TImage& a, const TImage& b) {
  // Counts pixels rather than bytes: each pixel is three bytes, compared as one block, so a pixel
  // that differs in all three channels still counts once. The caller must have checked first that
  // both pictures have the same size, because only a's width and height bound the loops.
  long long differing = 0;
  for (std::int32_t y = 0; y < a.Height(); ++y) {
    // Rows are fetched one at a time through ScanLine, so the count does not rely on the rows
    // lying next to one another in memory.
    const std::uint8_t* rowA = a.ScanLine(y);
    const std::uint8_t* rowB = b.ScanLine(y);
    for (std::int32_t x = 0; x < a.Width(); ++x)
      if (!std::equal(rowA + 3 * x, rowA + 3 * x + 3, rowB + 3 * x)) ++differing;
  }
  return differing;
}

// A failed read is recorded as a non-fatal failure carrying ReadPngFile's problem text, so the
// caller goes on and its own size assertions decide whether the test stops.
TImage ReadPicture(const std::string& path) {
  TImage image;
  std::string problem;
  EXPECT_TRUE(ReadPngFile(path, image, problem)) << problem;
  return image;
}

// A method and the threads it runs on.
using TMethodThreads = std::tuple<const char*, const char*>;

// Both parameters stay strings because they go straight onto the tool's command line.
class TDefaultPictures : public ::testing::TestWithParam<TMethodThreads> {};

TEST_P(TDefaultPictures, MatchTheReferencePixelForPixel) {
  const std::string method = std::get<0>(GetParam());
  const std::string threads = std::get<1>(GetParam());
  // There is one reference per method, not per thread count: every thread count of a method must
  // reproduce the same picture, e.g. ("layers", "3") is compared against default_layers.png.
  const std::string reference = std::string(VANTORA_REFERENCE_DIR) + "/default_" + method + ".png";
  // A missing reference is a broken checkout, never a reason to pass.
  ASSERT_TRUE(std::filesystem::exists(reference)) << "no reference picture at " << reference;

  // The name holds both the method and the threads, so the six instances never write over one
  // another's file.
  const std::string out = TemporaryPng("default_" + method + "_" + threads);
  const TToolRun run = RunTool({"--method", method, "--threads", threads, "--out", out});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const TImage ours = ReadPicture(out);
  const TImage theirs = ReadPicture(reference);
  // The sizes are asserted before DifferingPixels, which walks both pictures using only the first
  // one's dimensions.
  ASSERT_EQ(ours.Width(), PictureSize);
  ASSERT_EQ(ours.Height(), PictureSize);
  ASSERT_EQ(theirs.Width(), PictureSize);
  ASSERT_EQ(theirs.Height(), PictureSize);
  EXPECT_EQ(DifferingPixels(ours, theirs), 0);
}

// Combine yields 2 × 3 = 6 runs; the name generator turns ("sort", "2") into sort_on_2_threads, a
// name made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothMethods, TDefaultPictures,
                         ::testing::Combine(::testing::Values("sort", "layers"), ::testing::Values("1", "2", "3")),
                         [](const ::testing::TestParamInfo<TMethodThreads>& run) {
                           return std::string(std::get<0>(run.param)) + "_on_" + std::get<1>(run.param) +
                                  "_threads";
                         });

// The default grid is 40 by 20 segments, so it has 41 × 21 = 861 points. The expected text stops
// at "time_ms": because the times vary from run to run.
TEST(RenderTool, StatsDescribeTheDefaultRuns) {
  const TToolRun sort = RunTool({"--stats"});
  ASSERT_EQ(sort.ExitCode, 0) << sort.Err;
  EXPECT_NE(sort.Out.find("{\"method\":\"sort\",\"completed\":true,\"grid_points\":861,\"walks\":1,"
                          "\"cells_painted\":861,\"slabs\":0,\"repaints\":9,\"depth_min\":null,"
                          "\"depth_max\":null,\"time_ms\":"),
            std::string::npos)
      << sort.Out;

  // Layers takes 37 walks for 36 slabs. The depths are matched only as far as two decimals, so
  // later digits may vary without failing the test.
  const TToolRun layers = RunTool({"--method=layers", "--stats"});
  ASSERT_EQ(layers.ExitCode, 0) << layers.Err;
  EXPECT_NE(layers.Out.find("\"grid_points\":861,\"walks\":37,\"cells_painted\":1719,\"slabs\":36,"
                            "\"repaints\":36,\"depth_min\":-5.61"),
            std::string::npos)
      << layers.Out;
  EXPECT_NE(layers.Out.find("\"depth_max\":5.42"), std::string::npos) << layers.Out;
}

// The range of the colour formula over the grid, for each method; null
// for a run in the two flat colours and for one its colour formula ended.
TEST(RenderTool, StatsHoldTheColourRange) {
  // Ranges lists the texts expected in that order in the output; a run of both methods prints two
  // statistics objects, so its case has two entries.
  struct TCase {
    std::vector<std::string> Arguments;
    std::vector<std::string> Ranges;
  };
  // s runs from 3.14 to 6.28, so s/2 ranges from about 1.57 to 3.14, and the JSON prints as many
  // digits as the stored minimum needs. The default torus with no colour formula, and sqrt(s-5)
  // with s below 5, both give null.
  const TCase cases[] = {
      {{"--stats", "--colour", "s/2"}, {"\"colour_min\":1.5700000000000001,\"colour_max\":3.14"}},
      {{"--stats", "--method", "both", "--colour", "-2"},
       {"\"colour_min\":-2,\"colour_max\":-2}", "\"colour_min\":-2,\"colour_max\":-2}"}},
      {{"--stats", "--method", "layers"}, {"\"colour_min\":null,\"colour_max\":null}"}},
      {{"--stats", "--colour", "sqrt(s-5)"}, {"\"colour_min\":null,\"colour_max\":null}"}},
  };
  for (const TCase& c : cases) {
    // The last argument differs from case to case, so it names the failing case in the trace.
    SCOPED_TRACE(c.Arguments.back());
    const TToolRun run = RunTool(c.Arguments);
    std::size_t from = 0;
    for (const std::string& range : c.Ranges) {
      // Each search starts one past the previous match, so the second range of a both run must lie
      // after the first, in the Sort object.
      from = run.Out.find(range, from);
      ASSERT_NE(from, std::string::npos) << run.Out;
      ++from;
    }
  }
}

struct TFailureCase {
  std::vector<std::string> Arguments;
  std::string Err;
};

// Each failure prints exactly this text on standard error and exits with 1. A formula's error is
// followed by the formula it came from; a floating-point fault prints only its own text.
TEST(RenderTool, PrintsMessagesAndFaultsAsTheProgramShowsThemAndExitsWith1) {
  const TFailureCase cases[] = {
      // A formula's message names the formula it came from.
      {{"--ry", "cos(r"}, "Chybny vyraz\nin y(r,s) = cos(r\n"},
      {{"--rx", "1/(r-r)"}, "Dělení nulou\nin x(r,s) = 1/(r-r)\n"},
      {{"--rz", "2*sin(s)+ln(s-4)"}, "Nepřípustný argument logaritmu\nin z(r,s) = 2*sin(s)+ln(s-4)\n"},
      {{"--segm-r", "0"}, "Floating point division by zero\n"},
      {{"--segm-s", "1e10"}, "Invalid floating point operation\n"},
      {{"--alfa", "0"}, "Floating point division by zero\n"},
      {{"--x1", "1e400"}, "Floating point overflow\n"},
      {{"--beta", "2,5"}, "Vertical angle: \"2,5\" is not a number\n"},
      {{"--r1", "0.5", "--r2", "0.5"},
       "The walk over r from 0.5 to 0.5 in 40 segments would never end: its step does not carry r past "
       "0.5.\n"},
  };
  for (const TFailureCase& c : cases) {
    SCOPED_TRACE(c.Err);
    const TToolRun run = RunTool(c.Arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, c.Err);
  }
}

// Layers, Sort and Ratio as the panel's buttons run them: the read-outs as
// the panel shows them, the Sort picture, and both runs' statistics.
TEST(RenderTool, BothMethodsRunAsTheThreeButtons) {
  const std::string out = TemporaryPng("both");
  // Running both methods prints three lines, Layers, Sort and Ratio, the first two ending in "
  // ms".
  const TToolRun run = RunTool({"--method", "both", "--out", out});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::string layers, sort, ratio;
  std::getline(lines, layers);
  std::getline(lines, sort);
  std::getline(lines, ratio);
  EXPECT_TRUE(layers.starts_with("Layers: ") && layers.ends_with(" ms")) << layers;
  EXPECT_TRUE(sort.starts_with("Sort: ") && sort.ends_with(" ms")) << sort;
  ASSERT_TRUE(ratio.starts_with("Ratio: ")) << ratio;
  // A decimal point in the ratio shows that it is printed as a fraction, not rounded to a whole
  // number.
  EXPECT_NE(ratio.find('.'), std::string::npos) << ratio;

  // The picture a both run writes must be the Sort picture, byte for byte.
  const std::string sortOut = TemporaryPng("both_sort");
  ASSERT_EQ(RunTool({"--method", "sort", "--out", sortOut}).ExitCode, 0);
  std::ifstream a(out, std::ios::binary), b(sortOut, std::ios::binary);
  // The empty braces build an end-of-stream istreambuf_iterator, so each string holds the whole
  // file.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));

  // With --stats, a both run prints one JSON line that wraps both runs' objects and the ratio as a
  // string; the newline count checks that there is only one line.
  const TToolRun stats = RunTool({"--method", "both", "--stats"});
  ASSERT_EQ(stats.ExitCode, 0) << stats.Err;
  EXPECT_TRUE(stats.Out.starts_with("{\"layers\":{\"method\":\"layers\",\"completed\":true,\"grid_points\":861,"))
      << stats.Out;
  EXPECT_NE(stats.Out.find("},\"sort\":{\"method\":\"sort\",\"completed\":true,\"grid_points\":861,"),
            std::string::npos)
      << stats.Out;
  EXPECT_NE(stats.Out.find("},\"ratio\":\""), std::string::npos) << stats.Out;
  EXPECT_TRUE(stats.Out.ends_with("\"}\n")) << stats.Out;
  EXPECT_EQ(std::count(stats.Out.begin(), stats.Out.end(), '\n'), 1);
}

TEST(RenderTool, BothMethodsReportEachRunsFailure) {
  const TToolRun run = RunTool({"--method", "both", "--rz", "1/(s-s)"});
  EXPECT_EQ(run.ExitCode, 1);
  // Each run reports its own failure, so the same message appears twice.
  EXPECT_EQ(run.Err, "Dělení nulou\nin z(r,s) = 1/(s-s)\nDělení nulou\nin z(r,s) = 1/(s-s)\n");
  // Neither run completed: no time and no ratio.
  EXPECT_EQ(run.Out, "");
}

TEST(RenderTool, RefusesBadOptionsWithTheUsageAndExitCode2) {
  // "--alfa" has no value and "--stats=yes" gives a value to an option that takes none; like an
  // unknown option or method, each exits with 2 and prints the usage.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--bogus"}, {"--alfa"}, {"--method", "fast"}, {"--stats=yes"}}) {
    const TToolRun run = RunTool(arguments);
    EXPECT_EQ(run.ExitCode, 2) << arguments[0];
    EXPECT_NE(run.Err.find("Usage: vantora-render"), std::string::npos);
  }
  const TToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  // The help must mention every one of these options.
  for (const char* option : {"--alfa", "--beta", "--dist", "--x1", "--x2", "--y1", "--y2", "--rx",
                             "--ry", "--rz", "--r1", "--r2", "--s1", "--s2", "--segm-r",
                             "--segm-s", "--method", "--out", "--stats"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
}

}  // namespace
