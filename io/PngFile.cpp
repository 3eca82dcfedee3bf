// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/PngFile.h"

#include "io/WholeFile.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The image keeps its pixels as blue, green, red, in rows that start on
// 4-byte boundaries; libpng is told both, so no pixel is copied either way.
png_int_32 RowStride(const TImage& image) { return static_cast<png_int_32>(image.BytesPerLine()); }

// Where libpng writes the file, and the reason it gives when it cannot.
struct TPngSink {
  std::string& Bytes;
  std::array<char, 200> Problem{};
};

// Keeps libpng's reason and jumps back to WritePicture's setjmp, before
// libpng's own handler would print the reason.
void KeepProblem(png_structp png, png_const_charp message) {
  TPngSink& sink = *static_cast<TPngSink*>(png_get_error_ptr(png));
  std::strncpy(sink.Problem.data(), message, sink.Problem.size() - 1);
  png_longjmp(png, 1);
}

// A well-formed picture raises no warning; none is printed on the way.
void IgnoreWarning(png_structp, png_const_charp) {}

// No exception may pass through libpng's C frames: a failed append becomes
// libpng's own error, once the exception is handled.
void AppendBytes(png_structp png, png_bytep data, std::size_t length) {
  TPngSink& sink = *static_cast<TPngSink*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    sink.Bytes.append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// The pictures are mostly areas of one colour, which the compressor's
// matches catch as they are: filtering the rows first and compressing
// harder make the file a quarter smaller and its encoding five times slower.
constexpr int CompressionLevel = 3;

// Writes the image's rows through `png`; false when libpng fails. libpng
// reports an error by jumping back to the setjmp below, so nothing in this
// frame has a destructor to skip.
bool WritePicture(png_structp png, png_infop info, const TImage& image) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, png_get_error_ptr(png), AppendBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  // The colours are sRGB, and the file says so.
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, CompressionLevel);
  png_set_bgr(png);
  png_write_info(png, info);
  for (std::int32_t y = 0; y < image.Height(); ++y) png_write_row(png, image.ScanLine(y));
  png_write_end(png, info);
  return true;
}

}  // namespace

bool EncodePng(const TImage& image, std::string& bytes, std::string& problem) {
  bytes.clear();
  TPngSink sink{bytes};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, KeepProblem, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool written = info != nullptr && WritePicture(png, info, image);
  png_destroy_write_struct(&png, &info);
  if (written) return true;
  bytes.clear();
  problem = sink.Problem[0] != '\0' ? sink.Problem.data() : "out of memory";
  return false;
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
