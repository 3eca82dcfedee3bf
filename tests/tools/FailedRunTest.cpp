// SPDX-License-Identifier: GPL-3.0-or-later
// A run of vantora-render that fails writes nothing: every file it was
// asked for stays as it was, or stays away; --partial writes the picture as
// far as it was painted.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "graphics/Colour.h"
#include "graphics/Image.h"
#include "graphics/PictureSize.h"
#include "io/PngFile.h"
#include "tests/tools/TestFolder.h"
#include "tests/tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// Every file of a folder with its bytes; those of a large file only
// counted, so that a failure shows a short difference.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    files[entry.path().filename().string()] =
        bytes.size() <= 100 ? bytes : std::to_string(bytes.size()) + " bytes";
  }
  return files;
}

class FailedRun : public TTestFolder {
protected:
  // The arguments with "{}" in each replaced by the test's folder.
  std::vector<std::string> InFolder(std::vector<std::string> arguments) const {
    for (std::string& argument : arguments)
      if (const std::size_t at = argument.find("{}"); at != std::string::npos)
        argument.replace(at, 2, Folder.string());
    return arguments;
  }
};

// What a run is asked to write, and the files already there.
struct TOutputKind {
  const char* Name;
  std::vector<std::string> Arguments;
  std::vector<std::string> OldFiles;
  bool MeshAlone = false;
};

// A way for a run to fail, before it starts or on its way.
struct TFailure {
  const char* Name;
  std::vector<std::string> Arguments;
  // A formula failing at some points leaves holes in a mesh alone, which
  // is written with them; every other failure fails it too.
  bool FailsAMeshAlone = true;
};

TEST_F(FailedRun, LeavesEveryOutputAsItWas) {
  const TOutputKind kinds[] = {
      {"png", {"--out", "{}/keep.png"}, {"keep.png"}},
      {"svg", {"--out", "{}/keep.svg"}, {"keep.svg"}},
      {"pdf", {"--out", "{}/keep.pdf"}, {"keep.pdf"}},
      {"mesh alone", {"--mesh", "{}/keep.stl"}, {"keep.stl"}, true},
      {"mesh beside a picture", {"--out", "{}/keep.png", "--mesh", "{}/keep.obj"}, {"keep.png", "keep.obj"}},
      {"frames", {"--frames", "3", "--out", "{}/spin.png"}, {"spin-0001.png", "spin-0003.png"}},
  };
  const TFailure failures[] = {
      {"a formula that does not compile", {"--rx", "sin("}},
      {"a grid beyond Sort's store and a mesh's points", {"--segm-r", "1100", "--segm-s", "1100"}},
      {"a walk that never ends", {"--r1", "0.5", "--r2", "0.5"}},
      {"a Layers sweep beyond its budget", {"--method", "layers", "--max-visits", "1e5"}},
      {"a formula that fails at a point", {"--rz", "1/(s-s)"}, false},
  };
  for (const TOutputKind& kind : kinds) {
    for (const TFailure& failure : failures) {
      if (kind.MeshAlone && !failure.FailsAMeshAlone) continue;
      SCOPED_TRACE(std::string(kind.Name) + ", " + failure.Name);
      fs::remove_all(Folder);
      fs::create_directories(Folder);
      for (const std::string& name : kind.OldFiles) std::ofstream(Folder / name) << "the old " << name;
      const std::map<std::string, std::string> before = FolderFiles(Folder);
      std::vector<std::string> arguments = failure.Arguments;
      const std::vector<std::string> outputs = InFolder(kind.Arguments);
      arguments.insert(arguments.end(), outputs.begin(), outputs.end());
      const TToolRun run = RunTool(arguments);
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_NE(run.Err, "");
      EXPECT_EQ(FolderFiles(Folder), before);
    }
  }
}

// Pixels of a picture that are not the background (three bytes a pixel,
// blue first).
long long PaintedPixels(const TImage& image) {
  long long painted = 0;
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    const std::uint8_t* row = image.ScanLine(y);
    for (std::int32_t x = 0; x < image.Width(); ++x)
      painted += row[3 * x] != BackgroundColour.Blue || row[3 * x + 1] != BackgroundColour.Green ||
                 row[3 * x + 2] != BackgroundColour.Red;
  }
  return painted;
}

TEST_F(FailedRun, PartialWritesThePictureAsFarAsItWasPaintedAndExitsWith1) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Message;
    bool Painted;
  };
  const TCase cases[] = {
      // The Sort run fails while it fills its store, before it paints.
      {"Sort before painting", {"--rz", "1/(s-s)"}, "Dělení nulou\nin z(r,s) = 1/(s-s)\n", false},
      // r takes the values 0, 0.25, .. 1; the far corners of the last row,
      // at r = 1.25, leave the root's domain in the middle of the sweep.
      {"Layers in the middle of its sweep",
       {"--method", "layers", "--r1", "0", "--r2", "1", "--segm-r", "4", "--rx", "4*cos(s)*sqrt(1-r)", "--ry",
        "4*sin(s)", "--rz", "3*r"},
       "Záporný argument odmocniny\nin x(r,s) = 4*cos(s)*sqrt(1-r)\n",
       true},
  };
  for (const TCase& c : cases) {
    for (const char* name : {"keep.png", "keep.svg"}) {
      SCOPED_TRACE(std::string(c.Name) + ", " + name);
      const fs::path path = Folder / name;
      std::ofstream(path) << "the old picture";
      std::vector<std::string> arguments = c.Arguments;
      arguments.insert(arguments.end(), {"--partial", "--out", path.string()});
      const TToolRun run = RunTool(arguments);
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_EQ(run.Err, c.Message + "vantora-render: " + path.string() + " written as far as it was painted\n");
      EXPECT_NE(FolderFiles(Folder)[name], "the old picture");
    }
    TImage image;
    std::string problem;
    ASSERT_TRUE(ReadPngFile((Folder / "keep.png").string(), image, problem)) << problem;
    EXPECT_EQ(image.Width(), PictureSize);
    EXPECT_EQ(PaintedPixels(image) > 0, c.Painted) << PaintedPixels(image);
  }

  // A run that completes writes the same picture with --partial as without.
  EXPECT_EQ(PictureBytes("partial_done.png", {"--partial"}), PictureBytes("done.png", {}));
}

}  // namespace
