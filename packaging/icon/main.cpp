// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "packaging/icon/IconPicture.h"
#include "packaging/icon/PngPicture.h"

// Turns a picture painted by vantora-render into the program's icon of one
// size, at build time:  vantora-icon PICTURE.png SIZE ICON.png
int main(int argc, char** argv) {
  // Beyond a file size limit a write then fails with a reason, which leaves
  // the old icon as it was, rather than ending the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::string_view sizeText = argc == 4 ? argv[2] : "";
  int size = 0;
  const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  if (argc != 4 || error != std::errc() || end != sizeText.data() + sizeText.size() || size <= 0) {
    std::cerr << "Usage: vantora-icon PICTURE.png SIZE ICON.png\n";
    return 2;
  }

  TRgbaPicture picture;
  std::string problem;
  if (!ReadPngPicture(argv[1], picture, problem)) {
    std::cerr << "vantora-icon: " << problem << '\n';
    return 1;
  }
  const std::optional<TRgbaPicture> icon = MakeIcon(picture, BackgroundColour, size);
  if (!icon) {
    std::cerr << "vantora-icon: " << argv[1] << " shows nothing but background\n";
    return 1;
  }
  if (!WritePngPicture(*icon, argv[3], problem)) {
    std::cerr << "vantora-icon: " << problem << '\n';
    return 1;
  }
  return 0;
}
