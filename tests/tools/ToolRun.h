// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/RenderTool.h"

// A path in the temporary folder of this process's own: the suites run
// once per locale, side by side, and must not share their files.
inline std::filesystem::path TemporaryPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("vantora_" + std::to_string(getpid()) + "_" + name);
}

// One run of vantora-render in this process: its exit code and what it
// printed.
struct TToolRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// The tool's context in a test: the build's own vector file writer.
inline TToolContext TestContext() {
  TToolContext context;
  context.VectorWriter = VANTORA_VECTOR_WRITER;
  return context;
}

inline TToolRun RunTool(const std::vector<std::string>& arguments, const TToolContext& context = TestContext()) {
  std::ostringstream out;
  std::ostringstream err;
  TToolRun run;
  run.ExitCode = RunRenderTool(arguments, out, err, context);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

// Options the tool refuses: the problem, then the usage, and exit code 2.
struct TBadOptions {
  std::vector<std::string> Arguments;
  const char* Problem;
};

inline void ExpectRefused(const TBadOptions& bad) {
  SCOPED_TRACE(bad.Problem);
  const TToolRun run = RunTool(bad.Arguments);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(run.Err.starts_with(std::string("vantora-render: ") + bad.Problem + "\n\nUsage: vantora-render"))
      << run.Err;
}

// The bytes of the file a run of the tool with `arguments` writes with
// --out to a temporary file of `name`; the run must succeed.
inline std::string PictureBytes(const std::string& name, std::vector<std::string> arguments) {
  const std::string path = TemporaryPath(name).string();
  arguments.insert(arguments.end(), {"--out", path});
  const TToolRun run = RunTool(arguments);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
