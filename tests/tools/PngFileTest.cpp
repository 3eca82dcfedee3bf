// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "graphics/Image.h"
#include "io/PngFile.h"

namespace {

std::string TemporaryPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("vantora_png_" + name)).string();
}

// A width of 5 pixels leaves a byte of padding at the end of every row,
// which must neither reach the file nor shift the rows after it.
TEST(PngFile, WritesAndReadsBackEveryPixelOfPaddedRows) {
  TImage written;
  written.Resize(5, 3);
  for (std::int32_t y = 0; y < written.Height(); ++y)
    for (std::int32_t x = 0; x < 3 * written.Width(); ++x)
      written.ScanLine(y)[x] = static_cast<std::uint8_t>(40 * y + 7 * x + 1);

  const std::string path = TemporaryPath("padded.png");
  std::string problem;
  ASSERT_TRUE(WritePngFile(written, path, problem)) << problem;
  TImage read;
  ASSERT_TRUE(ReadPngFile(path, read, problem)) << problem;
  ASSERT_EQ(read.Width(), 5);
  ASSERT_EQ(read.Height(), 3);
  for (std::int32_t y = 0; y < read.Height(); ++y)
    for (std::int32_t x = 0; x < 3 * read.Width(); ++x)
      EXPECT_EQ(read.ScanLine(y)[x], written.ScanLine(y)[x]) << "row " << y << ", byte " << x;
}

TEST(PngFile, SaysWhyAFileCannotBeWrittenOrRead) {
  TImage image;
  image.Resize(2, 2);
  std::string problem;
  const std::string nowhere = TemporaryPath("no_such_folder/picture.png");
  EXPECT_FALSE(WritePngFile(image, nowhere, problem));
  // The reason is the system's, in the user's language.
  EXPECT_EQ(problem.rfind("cannot write " + nowhere + ": ", 0), 0u) << problem;

  const std::string notPng = TemporaryPath("not_a_picture.png");
  std::ofstream(notPng) << "plain text, not a picture\n";
  problem.clear();
  EXPECT_FALSE(ReadPngFile(notPng, image, problem));
  EXPECT_EQ(problem.rfind("cannot read " + notPng + ": ", 0), 0u) << problem;
}

// libpng refuses a picture of no pixels; the encoder comes back from that
// error with libpng's reason and no bytes, and the old file stays.
TEST(PngFile, APictureLibpngRefusesGivesItsReasonAndLeavesTheOldFile) {
  const TImage empty;
  std::string bytes = "stale";
  std::string problem;
  EXPECT_FALSE(EncodePng(empty, bytes, problem));
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(problem.find("Invalid IHDR data"), std::string::npos) << problem;

  const std::string path = TemporaryPath("kept.png");
  std::ofstream(path) << "old";
  problem.clear();
  EXPECT_FALSE(WritePngFile(empty, path, problem));
  EXPECT_EQ(problem.rfind("cannot write " + path + ": ", 0), 0u) << problem;
  std::ifstream kept(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "old");
}

}  // namespace
