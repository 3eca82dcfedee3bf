#include "io/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Where libpng's bytes go, and the reason of the first failure.
struct TPngOutput {
  std::FILE* File = nullptr;
  std::string Reason;
};

TPngOutput& Output(png_structp png) { return *static_cast<TPngOutput*>(png_get_io_ptr(png)); }

// libpng leaves a failing call by png_error, which lands in StopOnError; the
// text handed on is the system's reason, such as "No space left on device".
void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  if (std::fwrite(data, 1, length, Output(png).File) != length) png_error(png, std::strerror(errno));
}

void FlushBytes(png_structp png) {
  if (std::fflush(Output(png).File) != 0) png_error(png, std::strerror(errno));
}

[[noreturn]] void StopOnError(png_structp png, png_const_charp message) {
  static_cast<TPngOutput*>(png_get_error_ptr(png))->Reason = message;
  png_longjmp(png, 1);
}

// libpng reports a failure by jumping back to the point set here, past any
// frames in between; so nothing with a destructor may live in this function,
// and everything it touches lives in the caller.
bool EncodePng(png_structp png, png_infop info, const TImage& image, const std::vector<png_const_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The image keeps its pixels as blue, green, red.
  png_set_bgr(png);
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(rows.size()));
  png_write_end(png, info);
  return true;
}

}  // namespace

bool WritePngFile(const TImage& image, const std::string& path, std::string& problem) {
  TPngOutput output;
  output.File = std::fopen(path.c_str(), "wb");
  if (output.File == nullptr) {
    problem = "cannot open " + path + " for writing: " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, StopOnError, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_const_bytep> rows(static_cast<std::size_t>(image.Height()));
  for (int y = 0; y < image.Height(); ++y) rows[static_cast<std::size_t>(y)] = image.ScanLine(y);

  bool encoded = false;
  if (info == nullptr) {
    output.Reason = "out of memory";
  } else {
    png_set_write_fn(png, &output, WriteBytes, FlushBytes);
    encoded = EncodePng(png, info, image, rows);
  }
  png_destroy_write_struct(&png, &info);
  // Data still buffered reaches the disk here, so a full disk may show only now.
  const bool closed = std::fclose(output.File) == 0;
  if (encoded && !closed) output.Reason = std::strerror(errno);
  if (encoded && closed) return true;
  problem = "cannot write " + path + ": " + output.Reason;
  return false;
}
