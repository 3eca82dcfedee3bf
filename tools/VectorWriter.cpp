// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/VectorWriter.h"

#include <dlfcn.h>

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
  // Without its own path the program names the module as installed beside
  // a program of no folder; opening it then fails with the loader's reason.
  return VectorWriterOf(error ? std::string() : program.string());
}

TVectorWriter::TVectorWriter(const std::string& path) {
  void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  const auto* const entry =
      module != nullptr ? static_cast<const TWriteVectorFile*>(::dlsym(module, VectorWriterEntry)) : nullptr;
  if (entry == nullptr) {
    LoadProblem = "cannot load the SVG and PDF writer: " + LoaderReason();
    return;
  }
  Entry = *entry;
}
