// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/icon/PngPicture.h"

#include <png.h>

#include <cstddef>

#include "io/WholeFile.h"

namespace {

// The simplified libpng calls expect a zeroed png_image with only its version set; the value
// initialiser does the zeroing.
png_image EmptyImage() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  return image;
}

}  // namespace

bool ReadPngPicture(const std::string& path, TRgbaPicture& picture, std::string& problem) {
  png_image image = EmptyImage();
  // libpng releases the image itself whenever one of these calls fails.
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    problem = "cannot read " + path + ": " + image.message;
    return false;
  }
  // Set after begin_read, this has finish_read convert any PNG layout (grey, palette, 16-bit) to
  // the 8-bit RGBA of TRgbaPicture.
  image.format = PNG_FORMAT_RGBA;
  picture.Width = static_cast<int>(image.width);
  picture.Height = static_cast<int>(image.height);
  // Widened to size_t before multiplying, so that large pictures do not overflow int: 3000 by 2000
  // pixels gives 24,000,000 bytes.
  picture.Rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  // A row stride of 0 means packed rows of width times 4 bytes, the layout TRgbaPicture describes.
  if (png_image_finish_read(&image, nullptr, picture.Rgba.data(), 0, nullptr) == 0) {
    problem = "cannot read " + path + ": " + image.message;
    return false;
  }
  return true;
}

bool WritePngPicture(const TRgbaPicture& picture, const std::string& path, std::string& problem) {
  png_image image = EmptyImage();
  image.width = static_cast<png_uint_32>(picture.Width);
  image.height = static_cast<png_uint_32>(picture.Height);
  image.format = PNG_FORMAT_RGBA;
  // The first call only measures the file, the second writes it.
  png_alloc_size_t size = 0;
  std::string bytes;
  for (int pass = 0; pass < 2; ++pass) {
    bytes.resize(size);
    void* memory = pass == 0 ? nullptr : bytes.data();
    if (png_image_write_to_memory(&image, memory, &size, 0, picture.Rgba.data(), 0, nullptr) == 0) {
      problem = "cannot write " + path + ": " + image.message;
      return false;
    }
  }
  // After the second pass, size holds the bytes actually written.
  bytes.resize(size);
  // WriteWholeFile returns an empty string on success, so its result doubles as the problem.
  problem = WriteWholeFile(path, bytes);
  return problem.empty();
}
