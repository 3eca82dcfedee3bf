#include "io/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

bool WritePngFile(const TImage& image, const std::string& path, std::string& problem) {
  // The file is opened here rather than by libpng, so that the reasons of
  // its failures are the system's own.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    problem = "cannot open " + path + " for writing: " + std::strerror(errno);
    return false;
  }
  png_image description = DescriptionOf(image.Width(), image.Height());
  errno = 0;
  const bool written =
      png_image_write_to_stdio(&description, file, 0, image.Bits(), RowStride(image), nullptr) != 0 &&
      std::fflush(file) == 0;
  std::string reason;
  if (!written) reason = errno != 0 ? std::strerror(errno) : description.message;
  // Data still buffered reaches the disk here, so a full disk may show only now.
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) reason = std::strerror(errno);
  if (written && closed) return true;
  problem = "cannot write " + path + ": " + reason;
  return false;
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
