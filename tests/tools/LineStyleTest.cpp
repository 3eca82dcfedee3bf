// SPDX-License-Identifier: GPL-3.0-or-later
// vantora-render --style lines: the cells' edges with the hidden parts
// removed, as a PNG picture in black on the background and as the visible
// pieces in a vector file; the filled style stays the default.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Colour.h"
#include "graphics/Image.h"
#include "io/PngFile.h"
#include "tests/tools/SvgReader.h"
#include "tests/tools/ToolRun.h"

namespace {

TColour PixelAt(const TImage& image, std::int32_t x, std::int32_t y) {
  const std::uint8_t* pixel = image.ScanLine(y) + static_cast<std::ptrdiff_t>(x) * 3;
  return {pixel[2], pixel[1], pixel[0]};
}

bool Same(TColour a, TColour b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

TEST(LineStyle, DrawsTheEdgesInBlackOnTheBackgroundAsAPngPicture) {
  const std::string path = TemporaryPath("lines.png").string();
  const TToolRun run = RunTool({"--style", "lines", "--out", path});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  TImage image;
  std::string problem;
  ASSERT_TRUE(ReadPngFile(path, image, problem)) << problem;
  long long black = 0;
  long long other = 0;
  for (std::int32_t y = 0; y < image.Height(); ++y)
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      const TColour colour = PixelAt(image, x, y);
      if (Same(colour, EdgeColour)) ++black;
      else if (!Same(colour, BackgroundColour)) ++other;
    }
  EXPECT_EQ(other, 0);
  // The default torus's 800 cells show well over half their edges, each
  // some pixels long; its filled picture is mostly colour.
  EXPECT_GT(black, 8000);
  EXPECT_LT(black, 40000);
}

TEST(LineStyle, WritesTheVisiblePiecesAsLinesOfAnSvgFile) {
  const std::string text = PictureBytes("lines.svg", {"--style", "lines"});
  const TXmlDocument document = ReadXml(text);
  ASSERT_EQ(document.Problem, "");
  long long segments = 0;
  for (const TXmlElement& element : document.Elements) {
    if (element.Name != "path") continue;
    // Lines only: no facet is filled.
    EXPECT_EQ(element.Attributes.at("fill"), "none");
    EXPECT_EQ(element.Attributes.at("stroke"), "#000000");
    for (const char c : element.Attributes.at("d")) segments += c == 'M' ? 1 : 0;
  }
  EXPECT_GT(segments, 1000);
}

TEST(LineStyle, TheFilledStyleIsTheDefault) {
  EXPECT_EQ(PictureBytes("filled.png", {"--style", "filled"}), PictureBytes("default.png", {}));
}

TEST(LineStyle, StatsNameTheMethodLines) {
  const TToolRun run = RunTool({"--style", "lines", "--stats"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(run.Out.starts_with("{\"method\":\"lines\",\"completed\":true,\"grid_points\":861,\"walks\":1,"
                                  "\"cells_painted\":800,"))
      << run.Out;
}

TEST(LineStyle, AFormulaFailingAtGridPointsFailsTheRun) {
  const TToolRun run = RunTool({"--style", "lines", "--rz", "1/(s-3.14)"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Err.starts_with("The surface has holes at 41 grid points where a formula fails (")) << run.Err;
}

TEST(LineStyle, OptionsThatDoNotFitTheLinesAreRefused) {
  const TBadOptions cases[] = {
      {{"--style", "bogus"}, "--style must be filled or lines, not bogus"},
      {{"--style", "lines", "--method", "sort"}, "--style lines draws by its own method and takes no --method"},
      {{"--style", "lines", "--colour", "r"}, "--style lines draws in black and takes no --colour"},
      {{"--style", "lines", "--light"}, "--style lines draws in black and takes no --light"},
  };
  for (const TBadOptions& c : cases) ExpectRefused(c);
}

}  // namespace
