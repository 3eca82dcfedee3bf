// SPDX-License-Identifier: GPL-3.0-or-later
// A writer module of another build: it has the entry of the real one, but
// names a build the tool was not made with, so the tool must not call it.

#include "tools/VectorWriter.h"

namespace {

TVectorOutcome WriteNothing(const TPaintRecord&, const std::string&, std::string&, const TShareProgress&,
                            const TSideBySide&) {
  return {};
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const TWriteVectorFile VantoraWriteVectorFile = &WriteNothing;
extern "C" __attribute__((visibility("default"))) const char VantoraVectorWriterBuild[] = "0.0.1+stale";
