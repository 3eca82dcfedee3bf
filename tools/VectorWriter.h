// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "io/VectorFile.h"

// The SVG and PDF writer (io/VectorFile.h) as vantora-render meets it: a
// module of its own, opened only for a run that writes a vector file. The
// writer brings cairo, and cairo the X11 and font libraries; mapping them
// would cost every run of the tool, most of which write a PNG file or none.
//
// The module is installed apart from the program, in a folder of the
// package's own, and lies in the build tree where it lies as installed,
// seen from the program (tools/CMakeLists.txt), so that one rule finds it in
// both.

// The symbol the module exports: a pointer to its WriteVectorFile.
inline constexpr char VectorWriterEntry[] = "VantoraWriteVectorFile";
using TWriteVectorFile = decltype(&WriteVectorFile);

// The symbol that names the build the module belongs to: the program's
// version and a digest of the headers the tool and the module share
// (tools/CMakeLists.txt). A module of another build may read the record the
// tool hands it differently, so the tool opens only its own.
inline constexpr char VectorWriterBuildEntry[] = "VantoraVectorWriterBuild";
inline constexpr char VectorWriterBuild[] = VANTORA_VECTOR_WRITER_BUILD;

// The module of the program at `program`.
std::string VectorWriterOf(const std::string& program);

// The module of the running program; empty when the program cannot tell
// where it is.
std::string OwnVectorWriter();

class TVectorWriter {
public:
  // Opens the module at `path`, with every library it needs, at once, so
  // that a missing library is told here rather than found mid-write. The
  // module stays loaded until the process ends: cairo keeps caches of its
  // own for the process, which must not be unmapped under it.
  explicit TVectorWriter(const std::string& path);

  // Empty once the module is open; otherwise why it is not, as "cannot load
  // the SVG and PDF writer: PATH: REASON", the loader's reason or the builds
  // of the module and the program.
  const std::string& Problem() const { return LoadProblem; }

  // WriteVectorFile of the module; only when it is open.
  TVectorOutcome Write(const TPaintRecord& record, const std::string& path, std::string& problem,
                       const TShareProgress& progress, const TSideBySide& sideBySide) const {
    return Entry(record, path, problem, progress, sideBySide);
  }

private:
  TWriteVectorFile Entry = nullptr;
  std::string LoadProblem;
};
