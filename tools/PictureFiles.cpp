// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The type of the file at `path`, a link followed; not_found where there is
// none or it cannot be told.
fs::file_type TypeOf(const fs::path& path) {
  std::error_code error;
  // The error_code overload follows links and never throws; any error, such as no permission on a
  // parent folder, counts as not_found, so the check passes and the later write reports it.
  const fs::file_status status = fs::status(path, error);
  return error ? fs::file_type::not_found : status.type();
}

// The last four characters of `path` in lower case, where an extension of
// three letters stands; empty for a shorter path.
std::string LowerEnding(const std::string& path) {
  // The endings are four characters with their dot, so "a.png" gives ".png" and "png" gives empty,
  // which matches none.
  if (path.size() < 4) return {};
  std::string ending = path.substr(path.size() - 4);
  // Each char goes through unsigned char so tolower stays defined for bytes above 127; "SHOT.PNG"
  // gives ".png".
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending;
}

}  // namespace

std::string PictureExtension(const std::string& path) {
  const std::string ending = LowerEnding(path);
  return ending == ".png" || ending == ".svg" || ending == ".pdf" ? ending : std::string();
}

bool IsAnimationFile(const std::string& path) { return LowerEnding(path) == ".gif"; }

std::string AnimationPathProblem(const std::string& outFile) {
  const fs::file_type type = TypeOf(outFile);
  // A missing or regular file passes; a folder, a device or a link to either fails.
  if (type != fs::file_type::not_found && type != fs::file_type::regular)
    return "the animation would replace " + outFile + ", which is not a regular file";
  return {};
}

std::string FrameFile(const std::string& outFile, int frame) {
  const std::string extension = PictureExtension(outFile);
  // The stem drops the ending whatever its case, and the lower-case extension is put back:
  // "Shot.PNG", frame 3, gives "Shot-0003.png".
  const std::string stem = outFile.substr(0, outFile.size() - extension.size());
  std::string number = std::to_string(frame);
  // Pads to at least four digits: 7 becomes "0007", while 12345 stays as it is.
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return stem + "-" + number + extension;
}

std::string FramePathProblem(const std::string& outFile, int frames) {
  // Every frame shares one folder, so frame 1's is checked once; a bare file name has none and
  // nothing is checked.
  const fs::path folder = fs::path(FrameFile(outFile, 1)).parent_path();
  if (!folder.empty()) {
    const fs::file_type type = TypeOf(folder);
    if (type != fs::file_type::not_found && type != fs::file_type::directory)
      return "the frames of --out " + outFile + " would go into " + folder.string() + ", which is not a folder";
  }
  // Stops at the first bad frame; `frames` of zero or less checks none.
  for (int frame = 1; frame <= frames; ++frame) {
    const std::string path = FrameFile(outFile, frame);
    const fs::file_type type = TypeOf(path);
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
      return "frame " + std::to_string(frame) + " would replace " + path + ", which is not a regular file";
  }
  return {};
}
