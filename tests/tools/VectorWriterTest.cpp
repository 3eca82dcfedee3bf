// SPDX-License-Identifier: GPL-3.0-or-later
// The module that writes SVG and PDF files, as the tool opens it: a module
// that is missing or no writer is told before any work, and nothing is
// written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tools/TestFolder.h"
#include "tests/tools/ToolRun.h"
#include "tools/VectorWriter.h"

namespace {

namespace fs = std::filesystem;

class VectorWriter : public TTestFolder {};

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(VectorWriter, AMissingOrBrokenWriterIsToldAndNothingIsWritten) {
  std::ofstream(Folder / "text.so") << "not a library\n";
  const struct {
    const char* Name;
    std::string Module;
    std::string Reason;  // a part of the loader's reason
  } cases[] = {
      {"no module named", "", "the program cannot tell where it is installed"},
      {"no module there", (Folder / "missing.so").string(), (Folder / "missing.so").string() + ": "},
      {"a file that is no library", (Folder / "text.so").string(), (Folder / "text.so").string() + ": "},
      // A library every system has, which is no writer.
      {"a library without the writer", "libc.so.6", VectorWriterEntry},
      // A writer whose record may not be the tool's: never called.
      {"a writer of another build", VANTORA_STALE_VECTOR_WRITER,
       std::string(VANTORA_STALE_VECTOR_WRITER) + ": it belongs to another build (0.0.1+stale; this program: " +
           VectorWriterBuild + ")"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    for (const char* name : {"keep.svg", "keep.pdf"}) {
      const fs::path kept = Folder / name;
      std::ofstream(kept) << "the old picture";
      TToolContext context = TestContext();
      context.VectorWriter = item.Module;
      const TToolRun run = RunTool({"--segm-r", "2", "--segm-s", "2", "--stats", "--out", kept.string()}, context);
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_TRUE(run.Err.starts_with("vantora-render: cannot load the SVG and PDF writer: ")) << run.Err;
      EXPECT_NE(run.Err.find(item.Reason), std::string::npos) << run.Err;
      EXPECT_EQ(run.Out, "") << "no run before the writer is loaded";
      EXPECT_EQ(Contents(kept), "the old picture");
    }
  }
  const auto files = std::distance(fs::directory_iterator(Folder), fs::directory_iterator());
  EXPECT_EQ(files, 3) << "text.so, keep.svg and keep.pdf, nothing beside them";
}

}  // namespace
