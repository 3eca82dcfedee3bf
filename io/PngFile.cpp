// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/PngFile.h"

#include "io/WholeFile.h"

#include <png.h>

#include <cstdint>
#include <limits>

namespace {

// The image keeps its pixels as blue, green, red, in rows that start on
// 4-byte boundaries; libpng is told both, so no pixel is copied. The
// simplified interface marks the file as sRGB, which is what the colours are.
png_image DescriptionOf(std::int32_t width, std::int32_t height) {
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  description.width = static_cast<png_uint_32>(width);
  description.height = static_cast<png_uint_32>(height);
  description.format = PNG_FORMAT_BGR;
  return description;
}

png_int_32 RowStride(const TImage& image) { return static_cast<png_int_32>(image.BytesPerLine()); }

}  // namespace

bool EncodePng(const TImage& image, std::string& bytes, std::string& problem) {
  png_image description = DescriptionOf(image.Width(), image.Height());
  // The first call only measures the file, the second writes it.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&description, nullptr, &size, 0, image.Bits(), RowStride(image), nullptr) == 0) {
    problem = description.message;
    return false;
  }
  bytes.assign(size, '\0');
  if (png_image_write_to_memory(&description, bytes.data(), &size, 0, image.Bits(), RowStride(image), nullptr) == 0) {
    problem = description.message;
    return false;
  }
  bytes.resize(size);
  return true;
}

bool WritePngFile(const TImage& image, const std::string& path, std::string& problem) {
  std::string bytes;
  if (!EncodePng(image, bytes, problem)) {
    problem = "cannot write " + path + ": " + problem;
    return false;
  }
  problem = WriteWholeFile(path, bytes);
  return problem.empty();
}

bool ReadPngFile(const std::string& path, TImage& image, std::string& problem) {
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  // libpng releases the description itself whenever one of these calls fails.
  if (png_image_begin_read_from_file(&description, path.c_str()) == 0) {
    problem = "cannot read " + path + ": " + description.message;
    return false;
  }
  // The image counts its sides in 32-bit integers, and libpng takes the
  // stride of its rows, a multiple of 4 bytes, as one.
  constexpr png_uint_32 Largest = (std::numeric_limits<png_int_32>::max() - 3) / 3;
  if (description.width > Largest || description.height > Largest) {
    png_image_free(&description);
    problem = "cannot read " + path + ": the picture is too large";
    return false;
  }
  description.format = PNG_FORMAT_BGR;
  image.Resize(static_cast<std::int32_t>(description.width), static_cast<std::int32_t>(description.height));
  if (png_image_finish_read(&description, nullptr, image.ScanLine(0), RowStride(image), nullptr) == 0) {
    problem = "cannot read " + path + ": " + description.message;
    return false;
  }
  return true;
}
