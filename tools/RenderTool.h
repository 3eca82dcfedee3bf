#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The command-line renderer: runs a method through the core with a headless
// host and writes the picture as a PNG. Returns the process exit code: 0 on
// success, 1 when the run ends on a message or a fault (printed on `err` as
// the program would show it), 2 for bad options (with the usage on `err`).
int RunRenderTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
