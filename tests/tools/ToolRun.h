#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/RenderTool.h"

// One run of vantora-render in this process: its exit code and what it
// printed.
struct TToolRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

inline TToolRun RunTool(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  TToolRun run;
  run.ExitCode = RunRenderTool(arguments, out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}
