#include "io/VectorFile.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "io/SvgText.h"
#include "io/WholeFile.h"

namespace {

std::string LowerCaseExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

TSurface MakePdfSurface(double width, double height, std::string& bytes) {
  TSurface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, width, height), cairo_surface_destroy);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "vantora-render");
  return surface;
}

void SetColour(cairo_t* context, TColour colour) {
  cairo_set_source_rgb(context, colour.Red / 255.0, colour.Green / 255.0, colour.Blue / 255.0);
}

// The centre of a pixel: the raster paints whole pixels, a path runs through
// their centres.
void PathPoint(cairo_t* context, TPixelPoint point, bool first) {
  (first ? cairo_move_to : cairo_line_to)(context, point.x + 0.5, point.y + 0.5);
}

// A triangle fills its outline's pixels too: the path is filled and then
// stroked a pixel wide in the same colour (with round joins, so that thin
// triangles grow no spikes).
void PaintTriangle(cairo_t* context, const TPaintedPrimitive& triangle) {
  PathPoint(context, triangle.Points[0], true);
  PathPoint(context, triangle.Points[1], false);
  PathPoint(context, triangle.Points[2], false);
  cairo_close_path(context);
  SetColour(context, triangle.Colour);
  cairo_fill_preserve(context);
  cairo_stroke(context);
}

// A line covers its end pixels whole (square caps reach half a pixel
// beyond the centres).
void PaintLine(cairo_t* context, const TPaintedPrimitive& line) {
  PathPoint(context, line.Points[0], true);
  PathPoint(context, line.Points[1], false);
  SetColour(context, line.Colour);
  cairo_stroke(context);
}

}  // namespace

TVectorFormat VectorFormatOf(const std::string& path) {
  const std::string extension = LowerCaseExtension(path);
  if (extension == ".svg") return TVectorFormat::Svg;
  if (extension == ".pdf") return TVectorFormat::Pdf;
  return TVectorFormat::None;
}

bool EncodeVectorFile(const TPaintRecord& record, TVectorFormat format, std::string& bytes, std::string& problem) {
  if (format == TVectorFormat::Svg) {
    bytes = SvgText(record);
    return true;
  }
  bytes.clear();
  {
    const TSurface surface = MakePdfSurface(record.Width, record.Height, bytes);
    const TContext context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* const c = context.get();
    cairo_set_line_width(c, 1.0);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_SQUARE);
    cairo_rectangle(c, 0, 0, record.Width, record.Height);
    SetColour(c, record.Background);
    cairo_fill(c);
    for (const TPaintedPrimitive& primitive : record.Primitives) {
      if (primitive.Kind == TPaintedPrimitive::TKind::Triangle)
        PaintTriangle(c, primitive);
      else
        PaintLine(c, primitive);
    }
    cairo_surface_finish(surface.get());
    const cairo_status_t status = cairo_status(c) != CAIRO_STATUS_SUCCESS ? cairo_status(c)
                                                                          : cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
      problem = cairo_status_to_string(status);
      return false;
    }
  }
  return true;
}

bool WriteVectorFile(const TPaintRecord& record, const std::string& path, std::string& problem) {
  std::string bytes;
  if (!EncodeVectorFile(record, VectorFormatOf(path), bytes, problem)) {
    problem = "cannot write " + path + ": " + problem;
    return false;
  }
  problem = WriteWholeFile(path, bytes);
  return problem.empty();
}
