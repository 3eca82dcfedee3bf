// SPDX-License-Identifier: GPL-3.0-or-later
// vantora-render --levels with --count or --at, and --colour-key: what they
// refuse, what they print, and what they add to the pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/ColourKey.h"
#include "graphics/Colour.h"
#include "graphics/Image.h"
#include "graphics/PictureSize.h"
#include "io/PngFile.h"
#include "render/LevelLines.h"
#include "tests/tools/SvgReader.h"
#include "tests/tools/ToolRun.h"
#include "tools/PictureFiles.h"

namespace {

// Each case pairs a set of arguments with the message they are refused with. ExpectRefused, from
// ToolRun.h, runs the tool and checks the result.
TEST(LevelOption, BadLevelOptionsAreRefused) {
  const TBadOptions cases[] = {
      {{"--levels", "s", "--count", "0"}, "--count must be a whole number from 1 to 1000, not 0"},
      {{"--levels", "s", "--count", "1001"}, "--count must be a whole number from 1 to 1000, not 1001"},
      {{"--levels", "s", "--count", "2.5"}, "--count must be a whole number from 1 to 1000, not 2.5"},
      {{"--levels", "s", "--count", "3", "--at", "1"}, "--levels takes --count or --at, not both"},
      {{"--count", "3"}, "--count needs --levels"},
      {{"--at", "1,2"}, "--at needs --levels"},
      {{"--levels", "s"}, "--levels needs --count or --at"},
      {{"--levels", "s", "--at", "1,,2"}, "--at must be from 1 to 1000 numbers separated by commas, not 1,,2"},
      {{"--levels", "s", "--at", "1;2"}, "--at must be from 1 to 1000 numbers separated by commas, not 1;2"},
      {{"--levels", "s", "--at", "1e999"}, "--at must be from 1 to 1000 numbers separated by commas, not 1e999"},
      {{"--levels", "s", "--at", ""}, "option --at needs a number, not an empty value"},
      {{"--style", "lines", "--colour-key"}, "--style lines draws in black and takes no --colour-key"},
  };
  for (const TBadOptions& bad : cases) ExpectRefused(bad);
}

TEST(LevelOption, ALevelFormulaThatDoesNotCompileIsRefusedWithItsMessage) {
  const struct {
    std::vector<std::string> Arguments;
    const char* Err;
  } cases[] = {
      {{"--levels", "sin (s)", "--count", "3"}, "Chybny vyraz\nin levels(r,s) = sin (s)\n"},
      {{"--levels", "", "--at", "1"}, "Chybny vyraz\nin levels(r,s) = \n"},
      {{"--style", "lines", "--levels", "2*sin(s\x1b", "--count", "3"}, "Chybny vyraz\nin levels(r,s) = 2*sin(s\\e\n"},
  };
  // A formula that does not compile exits with 2 and prints nothing on standard output. A formula
  // that fails only while the run is under way exits with 1, as in the next test. The escape
  // character in the third case is echoed back as the two characters \e.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Err);
    const TToolRun run = RunTool(c.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, c.Err);
    EXPECT_EQ(run.Out, "");
  }
}

TEST(LevelOption, TheLevelsArePrintedWithTheStatsOrAsALine) {
  // The numbers keep their points in every locale the tests run under.
  const struct {
    std::vector<std::string> Arguments;
    const char* Out;
  } cases[] = {
      {{"--levels", "2*sin(s)", "--at", "-1.5,0.25", "--stats"}, "\"levels\":[-1.5,0.25]}\n"},
      {{"--levels", "2*sin(s)", "--at", "-1.5,0.25"}, "Levels: -1.5, 0.25\n"},
      {{"--style", "lines", "--levels", "s", "--count", "3"}, "Levels: 3.925, 4.71, 5.495\n"},
      {{"--method", "both", "--levels", "s", "--at", "4", "--stats"}, "\"levels\":[4]},\"ratio\""},
      {{"--levels", "1", "--count", "3", "--stats"}, "\"levels\":[]}\n"},
      {{"--levels", "1", "--count", "3"}, "Levels: none\n"},
  };
  // With --count n, the formula's range is cut into n + 1 equal parts and the inner boundaries are
  // used. For "s" from 3.14 to 6.28 with n = 3, the step is 0.785, giving 3.925, 4.71 and 5.495. A
  // constant formula has no range and so no levels: "none" in text and an empty list in the stats.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Out);
    const TToolRun run = RunTool(c.Arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find(c.Out), std::string::npos) << run.Out;
  }
  // A run that fails before it draws them has none.
  const TToolRun failed = RunTool({"--levels", "sqrt(s-5)", "--count", "3", "--stats"});
  EXPECT_EQ(failed.ExitCode, 1);
  EXPECT_NE(failed.Out.find("\"completed\":false"), std::string::npos) << failed.Out;
  EXPECT_NE(failed.Out.find("\"levels\":null}"), std::string::npos) << failed.Out;
  EXPECT_EQ(failed.Err, "Záporný argument odmocniny\nin levels(r,s) = sqrt(s-5)\n");
  // Without --levels the statistics are as they were.
  EXPECT_EQ(RunTool({"--stats"}).Out.find("levels"), std::string::npos);
}

// The paths of an SVG file drawn in `colour`, and how many pieces they hold.
long long SvgPieces(const std::string& svg, const std::string& colour) {
  const TXmlDocument document = ReadXml(svg);
  EXPECT_EQ(document.Problem, "");
  // Each M command in a path's d attribute starts a new piece, so counting the M commands counts
  // the pieces.
  long long pieces = 0;
  for (const TXmlElement& element : document.Elements) {
    if (element.Name != "path" || element.Attributes.at("stroke") != colour) continue;
    EXPECT_EQ(element.Attributes.at("fill"), "none");
    for (const char c : element.Attributes.at("d")) pieces += c == 'M' ? 1 : 0;
  }
  return pieces;
}

TEST(LevelOption, LevelLinesAreRedPiecesOverBothStylesInEveryFormat) {
  // The colour level lines are drawn in, as it appears in the SVG's stroke attribute.
  const std::string level = "#dc0028";
  for (const char* style : {"filled", "lines"}) {
    SCOPED_TRACE(style);
    const std::string plain = PictureBytes(std::string("plain_") + style + ".svg", {"--style", style});
    const std::string levelled =
        PictureBytes(std::string("levels_") + style + ".svg", {"--style", style, "--levels", "2*sin(s)", "--count", "5"});
    // Without --levels no path uses the level colour, so any nonzero count from the levelled file
    // comes from the level lines alone.
    EXPECT_EQ(SvgPieces(plain, level), 0);
    // Five levels around the torus's bowl, a piece a cell they cross.
    EXPECT_GT(SvgPieces(levelled, level), 100);
    // The lines go over what the style draws, which stays as it was: every
    // edge piece of the line drawing, and of the filled picture those that
    // a level line does not wholly cover.
    const long long edges = SvgPieces(levelled, "#000000");
    // In the line style every black edge piece survives unchanged. In the filled style a level
    // line may wholly hide some pieces, so only more than 9 in 10 are required.
    if (std::string(style) == "lines") EXPECT_EQ(edges, SvgPieces(plain, "#000000"));
    else EXPECT_GT(edges, SvgPieces(plain, "#000000") * 9 / 10);
    const std::string png =
        PictureBytes(std::string("levels_") + style + ".png", {"--style", style, "--levels", "2*sin(s)", "--count", "5"});
    // PNG and PDF outputs are checked only for differing from the plain picture, not for where the
    // lines fall.
    EXPECT_NE(png, PictureBytes(std::string("plain_") + style + ".png", {"--style", style}));
    const std::string pdf =
        PictureBytes(std::string("levels_") + style + ".pdf", {"--style", style, "--levels", "2*sin(s)", "--count", "5"});
    EXPECT_NE(pdf, PictureBytes(std::string("plain_") + style + ".pdf", {"--style", style}));
  }
}

// If reading fails, a test failure is recorded and the empty image is returned, so callers still
// run their checks on it.
TImage ReadPicture(const std::string& path) {
  TImage image;
  std::string problem;
  EXPECT_TRUE(ReadPngFile(path, image, problem)) << problem;
  return image;
}

// Compares rows from first up to, but not including, last, byte for byte at three bytes a pixel.
// It uses a's width, so both images must be at least that wide and hold every row compared.
bool SameRows(const TImage& a, const TImage& b, std::int32_t first, std::int32_t last) {
  for (std::int32_t row = first; row < last; ++row)
    if (std::memcmp(a.ScanLine(row), b.ScanLine(row), static_cast<std::size_t>(a.Width()) * 3) != 0)
      return false;
  return true;
}

TEST(ColourKeyOption, TheKeyGoesBelowAnUnchangedPictureWithTheRangesEnds) {
  const std::string plainPath = TemporaryPath("unkeyed.png").string();
  const std::string keyedPath = TemporaryPath("keyed.png").string();
  ASSERT_EQ(RunTool({"--colour", "s", "--out", plainPath}).ExitCode, 0);
  const TToolRun keyedRun = RunTool({"--colour", "s", "--colour-key", "--out", keyedPath, "--stats"});
  ASSERT_EQ(keyedRun.ExitCode, 0) << keyedRun.Err;
  const TImage plain = ReadPicture(plainPath);
  const TImage keyed = ReadPicture(keyedPath);
  ASSERT_EQ(keyed.Width(), PictureSize);
  // The key adds ColourKeyHeight rows below the picture and leaves the width alone.
  ASSERT_EQ(keyed.Height(), PictureSize + ColourKeyHeight);
  EXPECT_TRUE(SameRows(plain, keyed, 0, PictureSize)) << "the picture above the key keeps every byte";

  // The key is that of the run's range, 3.14 to 6.28, as the stats give it.
  ASSERT_NE(keyedRun.Out.find("\"colour_min\":3.1400000000000001,\"colour_max\":6.2800000000000002"),
            std::string::npos)
      << keyedRun.Out;
  // The key is rebuilt alone on a blank picture of the same size. The comparison below reads rows
  // under PictureSize from expected.Image, so AddColourKey must grow the image by the key.
  TDraw3D expected;
  expected.SetImageSize(PictureSize, PictureSize);
  expected.ClearImage(BackgroundColour);
  AddColourKey(expected, 3.14, 6.28);
  EXPECT_TRUE(SameRows(expected.Image, keyed, PictureSize, PictureSize + ColourKeyHeight));
  // Changing only the upper end, from 6.28 to 6.29, must change some key pixels. This shows the
  // labels are drawn from the ends that were passed in.
  TDraw3D otherEnds;
  otherEnds.SetImageSize(PictureSize, PictureSize);
  otherEnds.ClearImage(BackgroundColour);
  AddColourKey(otherEnds, 3.14, 6.29);
  EXPECT_FALSE(SameRows(otherEnds.Image, keyed, PictureSize, PictureSize + ColourKeyHeight))
      << "the labels tell the ends apart";
}

TEST(ColourKeyOption, VectorFilesAndEveryFrameGrowByTheKey) {
  const std::string svg = PictureBytes("keyed.svg", {"--colour", "s", "--colour-key"});
  // The SVG's height attribute and its viewBox must both carry the grown height.
  EXPECT_NE(svg.find("height=\"560px\" viewBox=\"0 0 500 560\""), std::string::npos);
  const std::string pdf = PictureBytes("keyed.pdf", {"--colour", "s", "--colour-key"});
  EXPECT_NE(pdf, PictureBytes("unkeyed.pdf", {"--colour", "s"}));

  // Each frame of a turntable is painted at the picture's size, then keyed.
  const std::string frames = TemporaryPath("turn.png").string();
  ASSERT_EQ(RunTool({"--colour", "s", "--colour-key", "--frames", "2", "--out", frames}).ExitCode, 0);
  const std::string single = TemporaryPath("turn_single.png").string();
  // The second of two turntable frames must match a single picture rendered at --alfa 210. So the
  // rows above that frame's key must be byte for byte those of this run.
  ASSERT_EQ(RunTool({"--colour", "s", "--alfa", "210", "--out", single}).ExitCode, 0);
  const TImage second = ReadPicture(FrameFile(frames, 2));
  EXPECT_EQ(second.Height(), PictureSize + ColourKeyHeight);
  EXPECT_TRUE(SameRows(ReadPicture(single), second, 0, PictureSize));
}

// A missing colour formula is an option error, so the exit code is 2.
TEST(ColourKeyOption, IsRefusedWithoutAColourFormula) {
  const TToolRun run = RunTool({"--colour-key"});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err, "vantora-render: --colour-key needs a colour formula (--colour, or a scene file's)\n");
}

}  // namespace
