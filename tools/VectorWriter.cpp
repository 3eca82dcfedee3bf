// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/VectorWriter.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// What the loader last said went wrong.
std::string LoaderReason() {
  const char* reason = ::dlerror();
  return reason != nullptr ? reason : "unknown reason";
}

}  // namespace

std::string VectorWriterOf(const std::string& program) {
  return (fs::path(program).parent_path() / VANTORA_VECTOR_WRITER_FROM_PROGRAM).lexically_normal().string();
}

std::string OwnVectorWriter() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // Without its own path the program cannot tell where its writer is, and
  // says so when it needs the writer.
  return error ? std::string() : VectorWriterOf(program.string());
}

TVectorWriter::TVectorWriter(const std::string& path) {
  // An empty name would open the program itself.
  if (path.empty()) {
    LoadProblem = "cannot load the SVG and PDF writer: the program cannot tell where it is installed";
    return;
  }
  void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  const auto* const entry =
      module != nullptr ? static_cast<const TWriteVectorFile*>(::dlsym(module, VectorWriterEntry)) : nullptr;
  if (entry == nullptr) {
    LoadProblem = "cannot load the SVG and PDF writer: " + LoaderReason();
    return;
  }
  const auto* const build = static_cast<const char*>(::dlsym(module, VectorWriterBuildEntry));
  if (build == nullptr || std::strcmp(build, VectorWriterBuild) != 0) {
    LoadProblem = "cannot load the SVG and PDF writer: " + path + ": it belongs to another build (" +
                  (build != nullptr ? std::string(build) : std::string("unnamed")) + "; this program: " +
                  VectorWriterBuild + ")";
    return;
  }
  Entry = *entry;
}
