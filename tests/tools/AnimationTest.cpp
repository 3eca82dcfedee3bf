// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "io/PngFile.h"
#include "tests/support/GifDecode.h"
#include "tools/RenderOptions.h"
#include "ToolRun.h"

// Frames in which the formula letter T moves, and animated GIFs of frames:
// each frame is the picture of a single run with T written out as its
// value, byte for byte; a GIF holds every frame, the first one exact.

namespace {

// Anything left from an earlier run is removed first, so the frame files and the directory count
// below see only this run's files; each loop case clears the folder again.
std::filesystem::path FreshFolder(const std::string& name) {
  const std::filesystem::path folder = TemporaryPath("animation_" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A missing file gives an empty string, so comparing it with a written file fails instead of
// raising an error.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A final newline adds no empty entry, so N printed lines give N lines here.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The arguments with every letter T of the formulas written as `value`, in
// brackets for a sign: the formula language has no exponents, so the values
// here are plain decimals.
std::vector<std::string> WithTWritten(const std::vector<std::string>& arguments, const std::string& value) {
  std::vector<std::string> written;
  for (const std::string& argument : arguments) {
    std::string text;
    // Every capital T in every argument is replaced, option names included; the options used with
    // it here are lower case, so only formula letters change. Example: "2*sin(s)+T" with "-0.5"
    // becomes "2*sin(s)+(-0.5)".
    for (const char c : argument) text += c == 'T' ? "(" + value + ")" : std::string(1, c);
    written.push_back(text);
  }
  return written;
}

// Ts and Angles need one entry per frame, since the test asserts one --stats line per entry of Ts.
struct TMotionCase {
  const char* Name;
  std::vector<std::string> Surface;  // formulas with T, and the method
  std::vector<std::string> Frames;   // --t, --frames, --alfa-step
  std::vector<const char*> Ts;       // the value of T in each frame
  std::vector<const char*> Angles;   // the --alfa of each frame
};

TEST(Animation, EachFrameIsTheSingleRunWithTWrittenAsItsValue) {
  // Worked values: -1:1 over 5 frames steps T by 0.5; 1:2.5 over 4 frames steps it by 0.5 while
  // --alfa-step 45 turns 30, 75, 120, 165; 3:-1 over 3 frames steps it by -2 and the angle stays
  // at 30.
  const TMotionCase cases[] = {
      {"T alone keeps the angle",
       {"--rz", "2*sin(s)+T"},
       {"--t", "-1:1", "--frames", "5"},
       {"-1", "-0.5", "0", "0.5", "1"},
       {"30", "30", "30", "30", "30"}},
      {"T with a turn, every formula",
       {"--rx", "sin(r)*(4+T*cos(s))", "--ry", "cos(r)*(4+T*cos(s))", "--rz", "T*sin(s)", "--colour", "r+T*s"},
       {"--t", "1:2.5", "--frames", "4", "--alfa-step", "45"},
       {"1", "1.5", "2", "2.5"},
       {"30", "75", "120", "165"}},
      {"Layers, T falling",
       {"--method", "layers", "--rz", "sin(s)*T", "--colour", "s*T", "--light"},
       {"--t", "3:-1", "--frames", "3"},
       {"3", "1", "-1"},
       {"30", "30", "30"}},
  };
  for (const TMotionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::filesystem::path folder = FreshFolder("frames");
    std::vector<std::string> arguments = c.Surface;
    arguments.insert(arguments.end(), c.Frames.begin(), c.Frames.end());
    // With --stats each frame prints one line to standard output, and --out move.png names the
    // frames move-0001.png onwards, as the check below reads them.
    arguments.insert(arguments.end(), {"--stats", "--out", (folder / "move.png").string()});
    const TToolRun run = RunTool(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), c.Ts.size());
    for (std::size_t k = 0; k < c.Ts.size(); ++k) {
      const std::string frame = std::to_string(k + 1);
      SCOPED_TRACE("frame " + frame);
      // The T in the line must match the case's text exactly, so "0.5" is expected and not "0.50".
      EXPECT_TRUE(lines[k].starts_with("{\"frame\":" + frame + ",\"alfa\":" + c.Angles[k] + ",\"t\":" + c.Ts[k] +
                                       ",\"method\":"))
          << lines[k];
      std::vector<std::string> single = WithTWritten(c.Surface, c.Ts[k]);
      const std::filesystem::path singleFile = folder / ("single-" + frame + ".png");
      // The single run gets the frame's angle through --alfa and has no --t or --frames.
      single.insert(single.end(), {"--alfa", c.Angles[k], "--out", singleFile.string()});
      const TToolRun singleRun = RunTool(single);
      ASSERT_EQ(singleRun.ExitCode, 0) << singleRun.Err;
      // "move-000" plus the frame number is a four-digit name only for frames 1 to 9, which is all
      // these cases have.
      EXPECT_EQ(ReadBytes(folder / ("move-000" + frame + ".png")), ReadBytes(singleFile));
    }
  }
}

// Without --t the letter T stands for 0, as it always has: in a single
// picture and in every frame of a turntable.
TEST(Animation, WithoutTheOptionTStandsForZero) {
  const std::filesystem::path folder = FreshFolder("zero");
  ASSERT_EQ(RunTool({"--rz", "2*sin(s)", "--out", (folder / "plain.png").string()}).ExitCode, 0);
  // With no --t, "+T" must add nothing, so this picture must match the plain one byte for byte.
  ASSERT_EQ(RunTool({"--rz", "2*sin(s)+T", "--out", (folder / "with-t.png").string()}).ExitCode, 0);
  // A one-frame turntable with --alfa-step 0 writes turn-0001.png at the plain picture's angle,
  // and 5*T must still add nothing.
  ASSERT_EQ(RunTool({"--rz", "2*sin(s)+5*T", "--frames", "1", "--alfa-step", "0", "--out",
                     (folder / "turn.png").string()})
                .ExitCode,
            0);
  const std::string plain = ReadBytes(folder / "plain.png");
  // Without this guard, two missing files would read as equal empty strings and the checks below
  // would pass.
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(ReadBytes(folder / "with-t.png"), plain);
  EXPECT_EQ(ReadBytes(folder / "turn-0001.png"), plain);
}

// The last frame takes TO itself, where FROM + (TO - FROM) would round
// beside it (0.2 + (0.9 - 0.2) is 0.8999999999999999).
TEST(Animation, TheEndsOfTAreExact) {
  TRenderOptions options;
  options.FromT = 0.2;
  options.ToT = 0.9;
  options.Frames = 4;
  // Example: 0.2 to 0.9 over 4 frames; the first frame is exactly FROM, the last exactly TO, and
  // the loop checks they rise strictly in between.
  EXPECT_EQ(FrameT(options, 0), 0.2);
  EXPECT_EQ(FrameT(options, 3), 0.9);
  for (int frame = 1; frame < 4; ++frame) EXPECT_LT(FrameT(options, frame - 1), FrameT(options, frame));
  // At the widest range and the most frames, the last frame must still be exactly 1e300 and the
  // frame at (MaxFrames - 1) / 2 exactly 0.
  options.FromT = -1e300;
  options.ToT = 1e300;
  options.Frames = MaxFrames;
  EXPECT_EQ(FrameT(options, MaxFrames - 1), 1e300);
  EXPECT_EQ(FrameT(options, (MaxFrames - 1) / 2), 0.0);
}

// Gives a PNG's pixels in the row-by-row order of a decoded GIF frame; a failed read marks the
// test failed.
std::vector<TColour> PngPixels(const std::filesystem::path& path) {
  TImage image;
  std::string problem;
  EXPECT_TRUE(ReadPngFile(path.string(), image, problem)) << problem;
  return PixelsOf(image);
}

TEST(Animation, AGifHoldsEveryFrameTheFirstExactAndLoops) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Options;
    std::size_t Frames;
    std::vector<int> Delays;  // hundredths of a second
    std::vector<std::string> First;  // the single run of the first frame
  };
  // At 25 a second a frame lasts 4 hundredths; at 30 it lasts 3 1/3, which a GIF cannot hold, so
  // the expected delays mix 3s with one 4; at 1 a second it is 100.
  const TCase cases[] = {
      {"turntable, 25 a second by default", {"--frames", "3"}, 3, {4, 4, 4}, {}},
      {"T and a turn, 30 a second",
       {"--rz", "sin(s)*T", "--colour", "s", "--t", "0.5:2", "--frames", "4", "--alfa-step", "20", "--fps", "30"},
       4,
       {3, 4, 3, 3},
       {"--rz", "sin(s)*0.5", "--colour", "s"}},
      {"both methods, one a second", {"--method", "both", "--frames", "2", "--fps", "1"}, 2, {100, 100}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::filesystem::path folder = FreshFolder("gif");
    std::vector<std::string> arguments = c.Options;
    arguments.insert(arguments.end(), {"--stats", "--out", (folder / "anim.gif").string()});
    const TToolRun run = RunTool(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // --stats still prints one line per frame when the frames go into a GIF.
    EXPECT_EQ(Lines(run.Out).size(), c.Frames);
    // One file and no frame files beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    const TDecoded decoded = Decode(ReadBytes(folder / "anim.gif"));
    // With no size option the picture is 500 by 500.
    EXPECT_EQ(decoded.Width, 500);
    EXPECT_EQ(decoded.Height, 500);
    ASSERT_EQ(decoded.Frames.size(), c.Frames);
    EXPECT_EQ(decoded.Delays, c.Delays);
    EXPECT_TRUE(decoded.LoopsForEver);
    // An empty First runs the default surface, the turntable's first frame; pixels are compared
    // rather than bytes because the GIF stores them in its own encoding.
    std::vector<std::string> first = c.First;
    first.insert(first.end(), {"--out", (folder / "first.png").string()});
    ASSERT_EQ(RunTool(first).ExitCode, 0);
    EXPECT_TRUE(SamePixels(decoded.Frames[0], PngPixels(folder / "first.png")));
    // Each case has at least two frames, and the size was asserted above, so Frames[1] exists; its
    // differing from frame 0 shows that the motion reached the GIF.
    EXPECT_FALSE(SamePixels(decoded.Frames[1], decoded.Frames[0]));
  }
}

// A frame that fails leaves no animation: the old file stays as it was.
TEST(Animation, AFailedFrameLeavesTheOldGifAsItWas) {
  const std::filesystem::path folder = FreshFolder("failed");
  const std::filesystem::path gif = folder / "anim.gif";
  // Old contents are written first so the check below can see that they survive.
  std::ofstream(gif) << "an older animation";
  // 0:1 over 3 frames gives T = 0, 0.5, 1, so 1/(T-1) fails only on the last frame, after two
  // frames have succeeded.
  const TToolRun run = RunTool({"--rz", "1/(T-1)", "--t", "0:1", "--frames", "3", "--out", gif.string()});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Err.ends_with("vantora-render: frame 3 of 3 failed; " + gif.string() + " not written\n")) << run.Err;
  EXPECT_EQ(ReadBytes(gif), "an older animation");
}

// On a terminal the meter shows the whole animation's progress, not each
// frame's runs.
TEST(Animation, AGifShowsItsProgressAsOne) {
  const std::filesystem::path folder = FreshFolder("progress");
  double now = 0.0;
  TToolContext context = TestContext();
  // A terminal on standard error makes the tool draw the meter, redrawing its line with
  // "\r\x1b[K".
  context.ErrIsTerminal = true;
  // The clock moves on 0.25 at each call, so the meter's output does not depend on real time.
  context.Clock = [&now] { return now += 0.25; };
  const TToolRun run = RunTool({"--frames", "4", "--out", (folder / "anim.gif").string()}, context);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Err.find("\r\x1b[KGIF: "), std::string::npos) << run.Err;
  // 75% is 3 of the 4 frames; the absence of "Sort: " checks that no per-frame run meter is shown,
  // and the final "\r\x1b[K" erases the meter line.
  EXPECT_NE(run.Err.find("\r\x1b[KGIF: 75% done"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.find("Sort: "), std::string::npos) << run.Err;
  EXPECT_TRUE(run.Err.ends_with("\r\x1b[K")) << run.Err;
}

TEST(Animation, BadOptionsGiveTheUsageAndExitCode2) {
  const std::filesystem::path folder = FreshFolder("bad");
  // Each case pairs arguments with the message ExpectRefused must see; the --t cases cover equal
  // ends, a missing end, a missing --frames, one frame, a blank end, an extra colon, a decimal
  // comma, nan, inf and values past 1e300.
  const TBadOptions cases[] = {
      {{"--t", "1:1", "--frames", "3"}, "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not 1:1"},
      {{"--t", "0:1"}, "--t needs --frames"},
      {{"--t", "0:1", "--frames", "1"}, "--t needs --frames 2 or more, one frame for each end"},
      {{"--t", "1", "--frames", "3"}, "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not 1"},
      {{"--t", ":1", "--frames", "3"}, "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not :1"},
      {{"--t", "0: ", "--frames", "3"}, "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not 0: "},
      {{"--t", "0:1:2", "--frames", "3"},
       "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not 0:1:2"},
      {{"--t", "0,5:1", "--frames", "3"},
       "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not 0,5:1"},
      {{"--t", "nan:1", "--frames", "3"},
       "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not nan:1"},
      {{"--t", "0:inf", "--frames", "3"},
       "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not 0:inf"},
      {{"--t", "1e999:0", "--frames", "3"},
       "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not 1e999:0"},
      {{"--t", "0:-2e300", "--frames", "3"},
       "--t must be FROM:TO, two different numbers from -1e300 to 1e300, not 0:-2e300"},
      {{"--frames", "2", "--fps", "0", "--out", "a.gif"}, "--fps must be a whole number from 1 to 100, not 0"},
      {{"--frames", "2", "--fps", "101", "--out", "a.gif"}, "--fps must be a whole number from 1 to 100, not 101"},
      {{"--frames", "2", "--fps", "2.5", "--out", "a.gif"}, "--fps must be a whole number from 1 to 100, not 2.5"},
      {{"--frames", "2", "--fps", "10", "--out", "a.png"}, "--fps needs --out FILE.gif"},
      {{"--out", "a.GIF"}, "--out a.GIF: a GIF animation needs --frames"},
      {{"--frames", "2", "--partial", "--out", "a.gif"},
       "--partial takes no .gif: an animation is written whole or not at all"},
  };
  for (const TBadOptions& c : cases) ExpectRefused(c);
  // A folder where the animation would go is refused before any painting.
  std::filesystem::create_directories(folder / "taken.gif");
  const TToolRun taken = RunTool({"--frames", "2", "--out", (folder / "taken.gif").string()});
  EXPECT_EQ(taken.ExitCode, 2);
  // Exit code 2 with this message, before any frame is drawn.
  EXPECT_TRUE(taken.Err.starts_with("vantora-render: the animation would replace " + (folder / "taken.gif").string() +
                                    ", which is not a regular file\n"))
      << taken.Err;
}

}  // namespace
