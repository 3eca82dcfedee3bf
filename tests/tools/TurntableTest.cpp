// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ToolRun.h"

// Turntables of vantora-render: each frame is the picture of a single run
// at its angle, byte for byte.

namespace {

// Removes and recreates the folder, so that frames left by an earlier case or run cannot make an
// exists check pass; the path carries the process id through TemporaryPath.
std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder = TemporaryPath("turntable_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// An unopenable file gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Splits on '\n' and drops whatever follows the last one: "a\nb" gives {"a"}, so a line counts
// only once it is ended.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

struct TTurntableCase {
  const char* Name;
  std::vector<std::string> Arguments;
  // Each angle is written as the JSON shows it and is passed back unchanged as the single run's
  // --alfa.
  std::vector<const char*> Angles;  // the --alfa of each frame
};

TEST(Turntable, EachFrameIsTheSingleRunAtItsAngle) {
  // Each frame's angle is the start plus a step per frame, brought into 0 to 360: -20 then -20+400
  // give 340 and 20. The expected values put a half degree further along the turn wherever a frame
  // lands on 90, 270 or 0 (0 going backwards becomes 359.5). With no --alfa the first frame is at
  // 30.
  const TTurntableCase cases[] = {
      {"steps", {"--frames", "4", "--alfa-step", "60"}, {"30", "90.5", "150", "210"}},
      // By default one full turn; 270 is stepped over, the way the turn goes.
      {"full turn", {"--frames", "3"}, {"30", "150", "270.5"}},
      {"backwards", {"--alfa", "10", "--alfa-step", "-10", "--frames", "3"}, {"10", "359.5", "350"}},
      {"kept within one turn", {"--alfa", "-20", "--frames", "2", "--alfa-step", "400"}, {"340", "20"}},
  };
  for (const TTurntableCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::filesystem::path folder = FreshFolder("frames");
    std::vector<std::string> arguments = c.Arguments;
    // --stats makes each frame print one JSON line on standard output; spin.png names the frames
    // without being written itself.
    arguments.insert(arguments.end(), {"--stats", "--out", (folder / "spin.png").string()});
    const TToolRun run = RunTool(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), c.Angles.size());
    for (std::size_t k = 0; k < c.Angles.size(); ++k) {
      const std::string frame = std::to_string(k + 1);
      // Frames count from 1, and the default method is sort.
      EXPECT_TRUE(lines[k].starts_with("{\"frame\":" + frame + ",\"alfa\":" + c.Angles[k] +
                                       ",\"method\":\"sort\",\"completed\":true,"))
          << lines[k];
      EXPECT_NE(lines[k].find(",\"time_ms\":"), std::string::npos);
      const std::filesystem::path single = folder / ("single-" + frame + ".png");
      // The single run of that angle must give the same bytes as its frame.
      ASSERT_EQ(RunTool({"--alfa", c.Angles[k], "--out", single.string()}).ExitCode, 0);
      // Frame numbers take four digits; "-000" plus one digit is right only for frames 1 to 9,
      // which covers every case here.
      const std::filesystem::path written = folder / ("spin-000" + frame + ".png");
      ASSERT_TRUE(std::filesystem::exists(written)) << written;
      EXPECT_EQ(ReadBytes(written), ReadBytes(single)) << "frame " << frame;
    }
    // No frame past the count may be written.
    EXPECT_FALSE(std::filesystem::exists(folder / ("spin-000" + std::to_string(c.Angles.size() + 1) + ".png")));
  }
}

TEST(Turntable, NamesTheFramesAfterTheOutFileAndItsExtension) {
  const std::filesystem::path folder = FreshFolder("names");
  ASSERT_EQ(RunTool({"--frames", "2", "--out", (folder / "plain.svg").string()}).ExitCode, 0);
  // The extension is kept but lowered: upper.PNG gives upper-0001.png.
  ASSERT_EQ(RunTool({"--frames", "1", "--out", (folder / "upper.PNG").string()}).ExitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "plain-0001.svg"));
  EXPECT_TRUE(std::filesystem::exists(folder / "plain-0002.svg"));
  EXPECT_TRUE(std::filesystem::exists(folder / "upper-0001.png"));
  EXPECT_FALSE(std::filesystem::exists(folder / "plain.svg"));
}

// A strip 12.6 long and 3.1 wide is deeper seen along its length than across
// it: from 60 degrees on in steps of 30, its Layers sweeps take 26, 10, 26
// and then 36 slabs, the fourth beyond a budget of 3e5 visits (36 slabs of
// 861 points and a repaint each are 3.91e5).
const std::vector<std::string> StripTurntable = {"--method", "layers", "--rx", "2*r-6.28", "--ry", "s-4.71",
                                                 "--rz", "0", "--max-visits", "3e5", "--alfa", "60",
                                                 "--alfa-step", "30", "--frames", "5", "--stats"};

// From 60 in steps of 30 the fourth frame, at 150, is the one over budget; starting at 150 fails
// frame 1, and starting at 120 fails frame 2.
TEST(Turntable, AFrameThatFailsIsNotWrittenAndEndsTheTurntable) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Options;
    int FailingFrame;
    std::string LastLine;  // of standard error
    int FramesWritten;
  };
  // FramesWritten counts the frames the run leaves on disk; with --partial the failing frame is
  // among them.
  const TCase cases[] = {
      {"fourth frame", {}, 4, "vantora-render: frame 4 of 5 failed; frames 1 to 3 were written", 3},
      {"fourth frame, as far as painted",
       {"--partial"},
       4,
       "vantora-render: frame 4 of 5 failed; frames 1 to 4 were written, the last as far as it was painted",
       4},
      {"first frame", {"--alfa", "150"}, 1, "vantora-render: frame 1 of 5 failed; no frame was written", 0},
      {"second frame", {"--alfa", "120"}, 2, "vantora-render: frame 2 of 5 failed; frame 1 was written", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::filesystem::path folder = FreshFolder("failure");
    // A frame the run does not write keeps what was there.
    std::ofstream(folder / "spin-0005.png") << "an older turntable";
    std::vector<std::string> arguments = StripTurntable;
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    arguments.insert(arguments.end(), {"--out", (folder / "spin.png").string()});
    const TToolRun run = RunTool(arguments);
    // A failed frame exits with 1, while refused options exit with 2.
    EXPECT_EQ(run.ExitCode, 1);
    const std::vector<std::string> errors = Lines(run.Err);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(errors.front().starts_with("The Layers sweep would take 36 slabs")) << run.Err;
    EXPECT_EQ(errors.back(), c.LastLine);
    // Each frame painted, the failing one too, prints its JSON line.
    EXPECT_EQ(Lines(run.Out).size(), static_cast<std::size_t>(c.FailingFrame)) << run.Out;
    for (int frame = 1; frame <= 4; ++frame)
      EXPECT_EQ(std::filesystem::exists(folder / ("spin-000" + std::to_string(frame) + ".png")),
                frame <= c.FramesWritten)
          << "frame " << frame;
    EXPECT_EQ(ReadBytes(folder / "spin-0005.png"), "an older turntable");
  }
}

TEST(Turntable, AFrameThatFailsBeforeItsRunNamesItself) {
  // An angle that is no number fails the first frame as a run would.
  const TToolRun malformed = RunTool({"--alfa", "3,5", "--frames", "2", "--stats"});
  EXPECT_EQ(malformed.ExitCode, 1);
  // The parse error names the panel field, and the summary has no clause about written frames; the
  // JSON line still comes, with a null angle.
  EXPECT_EQ(malformed.Err, "Horizont. angle: \"3,5\" is not a number\nvantora-render: frame 1 of 2 failed\n");
  EXPECT_TRUE(malformed.Out.starts_with("{\"frame\":1,\"alfa\":null,")) << malformed.Out;
}

TEST(Turntable, BadTurntableOptionsGiveTheUsageAndExitCode2) {
  // --frames takes whole numbers from 1 to 9999 with no blanks, and --alfa-step numbers from -3600
  // to 3600. An --out with no known extension is refused with --frames too, and --alfa-step alone
  // is refused.
  const TBadOptions cases[] = {
      {{"--frames", "0"}, "--frames must be a whole number from 1 to 9999, not 0"},
      {{"--frames", "1.5"}, "--frames must be a whole number from 1 to 9999, not 1.5"},
      {{"--frames", "10000"}, "--frames must be a whole number from 1 to 9999, not 10000"},
      {{"--frames", " 3"}, "--frames must be a whole number from 1 to 9999, not  3"},
      {{"--frames", "3", "--alfa-step", "ten"}, "--alfa-step must be a number from -3600 to 3600, not ten"},
      {{"--frames", "3", "--alfa-step", "1e308"}, "--alfa-step must be a number from -3600 to 3600, not 1e308"},
      {{"--frames", "3", "--alfa-step", "-3600.5"}, "--alfa-step must be a number from -3600 to 3600, not -3600.5"},
      {{"--frames", "2", "--out", "plain"}, "--out plain: unknown extension, use .png, .svg, .pdf or .gif"},
      {{"--alfa-step", "10"}, "--alfa-step needs --frames"},
  };
  for (const TBadOptions& c : cases) ExpectRefused(c);
}

}  // namespace
