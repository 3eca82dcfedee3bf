// SPDX-License-Identifier: GPL-3.0-or-later
// The options of vantora-render are checked before any work: numbers within
// ranges that keep the outputs finite, a picture's format named by its
// extension, frames that go to regular files, and options that fit
// together. Each refusal is a bad option: exit code 2 and the usage.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/TestFolder.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;

TEST(RenderOptions, NumbersBeyondTheirRangesAreRefusedWithTheRange) {
  const TBadOptions cases[] = {
      {{"--mesh", "t.stl", "--thickness", "1e308"}, "--thickness must be a number above 0 and at most 1e6, not 1e308"},
      {{"--mesh", "t.stl", "--thickness", "1000000.5"},
       "--thickness must be a number above 0 and at most 1e6, not 1000000.5"},
      {{"--max-visits", "0.5"}, "--max-visits must be a number from 1 to 1e15, not 0.5"},
      {{"--max-visits", "2e15"}, "--max-visits must be a number from 1 to 1e15, not 2e15"},
      {{"--max-visits", "1e308"}, "--max-visits must be a number from 1 to 1e15, not 1e308"},
      {{"--threads", "1e308"}, "--threads must be a whole number from 1 to 256, not 1e308"},
      {{"--frames", "1e308"}, "--frames must be a whole number from 1 to 9999, not 1e308"},
  };
  for (const TBadOptions& c : cases) ExpectRefused(c);
}

TEST(RenderOptions, NumbersAtTheEndsOfTheirRangesAreTaken) {
  const std::vector<std::vector<std::string>> accepted = {
      {"--frames", "2", "--alfa-step", "3600"},
      {"--frames", "2", "--alfa-step", "-3600"},
      {"--method", "layers", "--max-visits", "1e15", "--segm-r", "4", "--segm-s", "4"},
  };
  for (const std::vector<std::string>& arguments : accepted) {
    SCOPED_TRACE(arguments[1] + " " + arguments[3]);
    const TToolRun run = RunTool(arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
  }
  // A budget of one visit is an option the tool takes; the run refuses the
  // grid, before any work.
  const TToolRun least = RunTool({"--method", "layers", "--max-visits", "1"});
  EXPECT_EQ(least.ExitCode, 1);
  EXPECT_EQ(least.Err,
            "vantora-render: a Layers run would walk about 861 grid points, more than the 1 visits it may take "
            "(--max-visits); use fewer segments\n");
}

TEST(RenderOptions, OptionsThatDoNotFitTogetherAreRefused) {
  const TBadOptions cases[] = {
      {{"--method", "fast"}, "--method must be layers, sort, depth, both, all or none, not fast"},
      {{"--method", "none"}, "--method none paints nothing and needs --mesh"},
      {{"--method", "none", "--mesh", "a.stl", "--out", "a.png"}, "--method none paints nothing, so it takes no --out"},
      {{"--method", "none", "--mesh", "a.stl", "--frames", "2"},
       "--method none paints nothing, so it takes no --frames"},
      {{"--partial"}, "--partial needs --out"},
      {{"--out", "x.jpg"}, "--out x.jpg: unknown extension, use .png, .svg, .pdf or .gif"},
      {{"--out", "picture"}, "--out picture: unknown extension, use .png, .svg, .pdf or .gif"},
  };
  for (const TBadOptions& c : cases) ExpectRefused(c);
}

class FramePaths : public TTestFolder {};

// Frames are written to regular files only: a frame's path that holds a
// folder, or a link to one, or a folder of the frames that is a file, is refused
// before anything is painted or written.
TEST_F(FramePaths, ThatAreNoRegularFilesAreRefusedBeforeAnyWork) {
  fs::create_directory(Folder / "spin-0002.png");
  fs::create_directory_symlink(Folder / "spin-0002.png", Folder / "link-0001.png");
  std::ofstream(Folder / "file.png") << "a picture";
  struct TCase {
    std::string Out;
    std::string Problem;
  };
  const std::string folder = Folder.string();
  const TCase cases[] = {
      {folder + "/spin.png", "frame 2 would replace " + folder + "/spin-0002.png, which is not a regular file"},
      {folder + "/link.png", "frame 1 would replace " + folder + "/link-0001.png, which is not a regular file"},
      {folder + "/file.png/spin.png",
       "the frames of --out " + folder + "/file.png/spin.png would go into " + folder +
           "/file.png, which is not a folder"},
  };
  for (const TCase& c : cases) {
    const std::string problem = c.Problem;
    ExpectRefused({{"--frames", "3", "--out", c.Out}, problem.c_str()});
  }
  EXPECT_FALSE(fs::exists(Folder / "spin-0001.png"));
  // A frame's path that is a link to a regular file is a regular file.
  fs::create_symlink(Folder / "file.png", Folder / "good-0001.png");
  EXPECT_EQ(RunTool({"--frames", "1", "--out", folder + "/good.png"}).ExitCode, 0);
  EXPECT_TRUE(fs::is_symlink(Folder / "good-0001.png"));
}

}  // namespace
