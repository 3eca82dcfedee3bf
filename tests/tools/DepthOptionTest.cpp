// SPDX-License-Identifier: GPL-3.0-or-later
// --method depth and all, and the picture of the differences (--diff).

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "graphics/PictureDifference.h"
#include "io/PngFile.h"
#include "TestFolder.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

// A figure-eight Klein bottle in 24 x 24 cells: it passes through itself,
// and the painters go wrong where it does.
const std::vector<std::string> Klein = {
    "--rx", "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*cos(r)", "--ry",     "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*sin(r)",
    "--rz", "sin(r/2)*sin(s)+cos(r/2)*sin(2*s)",            "--segm-r", "24",
    "--segm-s", "24"};

std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TImage Decoded(const fs::path& path) {
  TImage image;
  std::string problem;
  EXPECT_TRUE(ReadPngFile(path.string(), image, problem)) << problem;
  return image;
}

TColour ColourAt(const TImage& image, std::int32_t x, std::int32_t y) {
  const std::uint8_t* pixel = image.ScanLine(y) + 3 * x;
  return {pixel[2], pixel[1], pixel[0]};
}

bool operator==(TColour a, TColour b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DepthOption : public TTestFolder {};

// All three methods as the read-outs show them, with Depth's ratio to each
// painter and the pixels where each differs from it; --out gets the Depth
// picture.
TEST_F(DepthOption, AllRunsTheThreeMethodsAndComparesThem) {
  const fs::path out = Folder / "all.png";
  const TToolRun run = RunTool({"--method", "all", "--out", out.string()});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::vector<std::string> read;
  for (std::string line; std::getline(lines, line);) read.push_back(line);
  ASSERT_EQ(read.size(), 7U) << run.Out;
  EXPECT_TRUE(read[0].starts_with("Layers: ") && read[0].ends_with(" ms")) << read[0];
  EXPECT_TRUE(read[1].starts_with("Sort: ") && read[1].ends_with(" ms")) << read[1];
  EXPECT_TRUE(read[2].starts_with("Depth: ") && read[2].ends_with(" ms")) << read[2];
  EXPECT_TRUE(read[3].starts_with("Ratio: ")) << read[3];
  EXPECT_TRUE(read[4].starts_with("Layers/Depth: ")) << read[4];
  EXPECT_TRUE(read[5].starts_with("Sort/Depth: ")) << read[5];
  // On the default torus Sort is right everywhere; Layers differs.
  EXPECT_EQ(read[6], "Differing pixels: Layers 149, Sort 0");

  const fs::path depth = Folder / "depth.png";
  ASSERT_EQ(RunTool({"--method", "depth", "--out", depth.string()}).ExitCode, 0);
  EXPECT_EQ(Contents(out), Contents(depth));

  const TToolRun stats = RunTool({"--method", "all", "--stats"});
  ASSERT_EQ(stats.ExitCode, 0) << stats.Err;
  EXPECT_TRUE(stats.Out.starts_with("{\"layers\":{\"method\":\"layers\",\"completed\":true,")) << stats.Out;
  for (const char* member :
       {"},\"sort\":{\"method\":\"sort\",\"completed\":true,",
        "},\"depth\":{\"method\":\"depth\",\"completed\":true,\"grid_points\":861,\"walks\":1,\"cells_painted\":861,"
        "\"slabs\":0,\"repaints\":9,",
        ",\"pixels_tested\":", ",\"pixels_written\":", "},\"ratio\":\"", ",\"ratio_layers_depth\":\"",
        ",\"ratio_sort_depth\":\"", ",\"differing_pixels\":{\"layers\":149,\"sort\":0}}\n"})
    EXPECT_NE(stats.Out.find(member), std::string::npos) << member << "\n" << stats.Out;
  EXPECT_EQ(std::count(stats.Out.begin(), stats.Out.end(), '\n'), 1);
}

// The differences picture is the Depth picture with each pixel where a
// painter's picture differs from it marked by who differs, and the counts
// in the statistics are those of the marks.
TEST_F(DepthOption, DiffMarksEachPixelWhereAPainterDiffers) {
  const fs::path diff = Folder / "diff.png";
  const TToolRun all = RunTool(With(Klein, {"--method", "all", "--stats", "--diff", diff.string()}));
  ASSERT_EQ(all.ExitCode, 0) << all.Err;
  std::vector<TImage> pictures;
  for (const char* method : {"layers", "sort", "depth"}) {
    const fs::path path = Folder / (std::string(method) + ".png");
    ASSERT_EQ(RunTool(With(Klein, {"--method", method, "--out", path.string()})).ExitCode, 0);
    pictures.push_back(Decoded(path));
  }
  const TImage marked = Decoded(diff);
  const TImage& depth = pictures[2];
  ASSERT_EQ(marked.Width(), depth.Width());
  ASSERT_EQ(marked.Height(), depth.Height());
  long long layersPixels = 0;
  long long sortPixels = 0;
  long long bothPixels = 0;
  for (std::int32_t y = 0; y < depth.Height(); ++y) {
    for (std::int32_t x = 0; x < depth.Width(); ++x) {
      const bool layers = !(ColourAt(pictures[0], x, y) == ColourAt(depth, x, y));
      const bool sort = !(ColourAt(pictures[1], x, y) == ColourAt(depth, x, y));
      layersPixels += layers ? 1 : 0;
      sortPixels += sort ? 1 : 0;
      bothPixels += layers && sort ? 1 : 0;
      const TColour expected = layers && sort ? BothDifferColour
                               : layers       ? LayersDiffersColour
                               : sort         ? SortDiffersColour
                                              : ColourAt(depth, x, y);
      ASSERT_TRUE(ColourAt(marked, x, y) == expected) << "pixel " << x << ", " << y;
    }
  }
  // The bottle is worth its place only where both painters go wrong.
  EXPECT_GT(sortPixels, 100);
  EXPECT_GT(layersPixels, sortPixels);
  EXPECT_GT(bothPixels, 0);
  EXPECT_NE(all.Out.find(",\"differing_pixels\":{\"layers\":" + std::to_string(layersPixels) +
                         ",\"sort\":" + std::to_string(sortPixels) + "}}"),
            std::string::npos)
      << all.Out;
}

// A failed run leaves no differences to mark: the old file stays as it was.
TEST_F(DepthOption, AFailedRunWritesNoDiff) {
  const fs::path diff = Folder / "diff.png";
  std::ofstream(diff) << "the old file";
  const TToolRun run = RunTool({"--method", "all", "--rz", "1/(s-s)", "--diff", diff.string()});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Err.find("vantora-render: " + diff.string() + " not written\n"), std::string::npos) << run.Err;
  EXPECT_EQ(Contents(diff), "the old file");
  EXPECT_EQ(run.Out, "");
}

TEST_F(DepthOption, BadMethodsAndDiffsAreRefusedWithExitCode2) {
  const TBadOptions cases[] = {
      {{"--method", "Depth"}, "--method must be layers, sort, depth, both, all or none, not Depth"},
      {{"--method", "depths"}, "--method must be layers, sort, depth, both, all or none, not depths"},
      {{"--diff", "d.png"}, "--diff needs --method all"},
      {{"--method", "depth", "--diff", "d.png"}, "--diff needs --method all"},
      {{"--method", "all", "--diff", "d.svg"}, "--diff must name a .png file, not d.svg"},
      {{"--method", "all", "--diff", "d.png", "--frames", "2", "--out", "f.png"}, "--diff takes no --frames"},
      {{"--method", "all", "--out", "d.svg"},
       "--method all paints pixels only, so its --out must be a .png file, not d.svg"},
      {{"--method", "all", "--out", "d.PDF"},
       "--method all paints pixels only, so its --out must be a .png file, not d.PDF"},
  };
  for (const TBadOptions& c : cases) ExpectRefused(c);
}

// Depth stores its cells where Sort does, and a grid beyond the store is
// refused before any work.
TEST_F(DepthOption, DepthIsRefusedAGridBeyondTheStore) {
  const TToolRun run = RunTool({"--method", "depth", "--segm-r", "1000", "--segm-s", "1000"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Err.starts_with("vantora-render: the Sort method would store 1,000,000 cells")) << run.Err;
}

}  // namespace
