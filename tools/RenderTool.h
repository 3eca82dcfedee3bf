// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/ProgressMeter.h"

// How the tool meets its process: whether standard error is a terminal, on
// which a long run shows its progress, timed by `Clock`, the flag the
// interrupt handler sets, at which a run stops at its next repaint, and the
// module that writes SVG and PDF files (tools/VectorWriter.h), opened only
// for such a file.
struct TToolContext {
  bool ErrIsTerminal = false;
  const volatile std::sig_atomic_t* Interrupt = nullptr;
  TSecondsClock Clock = SteadySeconds;
  std::string VectorWriter;
};

// The command-line renderer: runs a method through the core with a headless
// host and writes the picture (PNG, SVG or PDF) and the mesh. Returns the
// process exit code: 0 on success; 1 when the run ends on a message or a
// fault (printed on `err` as the program would show it), when its grid is
// beyond a limit or the vector file writer cannot be loaded (both refused
// before any run), or when a file or `out` cannot be written; a failed run writes no file, but its picture with --partial;
// 2 for bad options (with the usage on `err`) or a scene file that cannot
// be read or painted yet (its message alone), before any work; 130 when
// the run was interrupted, with nothing written.
int RunRenderTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const TToolContext& context = {});
