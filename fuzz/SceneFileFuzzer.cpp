// SPDX-License-Identifier: GPL-3.0-or-later
// Scene files: any bytes are a scene or a refusal naming the file, never a
// crash, a hang or another exception. A scene read is written back as TOML
// that reads as the very same scene, and writing that scene once more gives
// the very same TOML.
//
// Input: the bytes of a scene file.

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "render/SceneError.h"
#include "render/SceneFile.h"
#include "tests/render/SceneFacts.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A decimal comma where the system has one: the numbers must keep their
  // points whatever the locale.
  std::setlocale(LC_ALL, "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TScene scene;
  try {
    scene = ReadScene(bytes, "fuzz.toml");
  } catch (const TSceneError& error) {
    const std::string_view message = error.what();
    FUZZ_REQUIRE(message.starts_with("fuzz.toml:"));
    FUZZ_REQUIRE(error.Line() >= 0);
    if (error.Line() > 0) FUZZ_REQUIRE(message.starts_with("fuzz.toml:" + std::to_string(error.Line()) + ": "));
    return 0;
  }
  FUZZ_REQUIRE(!scene.Surfaces.empty());
  // Every text came out of a TOML file, so every text goes back into one.
  const std::string toml = SceneToml(scene, "fuzz.toml");
  const TScene back = ReadScene(toml, "fuzz.toml");
  FUZZ_REQUIRE(SceneFacts(back) == SceneFacts(scene));
  FUZZ_REQUIRE(SceneToml(back, "fuzz.toml") == toml);
  return 0;
}
