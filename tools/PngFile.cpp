/*
 * Writes a TImage to `path` as an 8-bit RGB PNG through libpng, and returns false with `problem`
 * set when the file cannot be opened, libpng cannot be set up, or writing fails. The FILE is held
 * by a unique_ptr with TFileCloser, so each return closes it. libpng reports errors by jumping
 * back to the setjmp point, where its structures are destroyed before returning.
 */
#include "tools/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct TFileCloser {
  // unique_ptr calls this only for a stream that was opened, so fclose never gets null.
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool WritePngFile(const TImage& image, const std::string& path, std::string& problem) {
  std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    problem = "cannot open " + path + " for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // The info struct is made only when the write struct was made, so either failure lands in the
  // one branch below.
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    problem = "out of memory";
    return false;
  }
  // The rows are fetched before libpng may jump back here, so that nothing
  // with a destructor is left half made.
  std::vector<png_const_bytep> rows(static_cast<std::size_t>(image.Height()));
  for (int y = 0; y < image.Height(); ++y) rows[static_cast<std::size_t>(y)] = image.ScanLine(y);
  // setjmp returns non-zero when a later libpng call fails and jumps back; the file is then closed
  // by its unique_ptr on return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    problem = "cannot write " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()),
               static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The image keeps its pixels as blue, green, red.
  png_set_bgr(png);
  // The cast is needed only because png_write_rows takes non-const row pointers; the rows are only
  // read.
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(rows.size()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Pushes the bytes stdio still buffers into the file, so a failure to write them is reported
  // here.
  if (std::fflush(file.get()) != 0) {
    problem = "cannot write " + path;
    return false;
  }
  return true;
}
