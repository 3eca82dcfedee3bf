// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/VectorFile.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "graphics/VisiblePart.h"
#include "io/PathRuns.h"
#include "io/SvgText.h"
#include "io/WholeFile.h"

namespace {

// Where cairo writes the PDF. Once the work is cancelled every write fails,
// which has cairo drop the pages it would still lay out and write as the
// surface goes.
struct TPdfSink {
  std::string& Bytes;
  bool Cancelled = false;
};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<TPdfSink*>(closure);
  if (sink->Cancelled) return CAIRO_STATUS_WRITE_ERROR;
  sink->Bytes.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

TSurface MakePdfSurface(double width, double height, TPdfSink& sink) {
  TSurface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &sink, width, height), cairo_surface_destroy);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "vantora-render");
  return surface;
}

void SetColour(cairo_t* context, TColour colour) {
  cairo_set_source_rgb(context, colour.Red / 255.0, colour.Green / 255.0, colour.Blue / 255.0);
}

void AddSubpath(cairo_t* context, const TPaintedPrimitive& primitive) {
  const TPageCorners corners = PageCorners(primitive);
  cairo_move_to(context, corners.Points[0].x, corners.Points[0].y);
  for (int i = 1; i < corners.Count; ++i) cairo_line_to(context, corners.Points[i].x, corners.Points[i].y);
  if (corners.Count == 3) cairo_close_path(context);
}

// A run of primitives as one path. A triangle fills its outline's pixels
// too: the path is filled and then stroked a pixel wide in the same colour
// (with round joins, so that thin triangles grow no spikes); a line covers
// its end pixels whole (square caps reach half a pixel beyond the ends).
void PaintRun(cairo_t* context, const std::vector<TPaintedPrimitive>& primitives, std::size_t first,
              std::size_t end) {
  for (std::size_t i = first; i < end; ++i) AddSubpath(context, primitives[i]);
  SetColour(context, primitives[first].Colour);
  if (primitives[first].Kind == TPaintedPrimitive::TKind::Triangle) cairo_fill_preserve(context);
  cairo_stroke(context);
}

// Primitives painted between two looks at the progress.
constexpr std::size_t ProgressStride = 16384;

// The PDF of a record; none when `progress` stops the work.
TVectorOutcome PdfBytes(const TPaintRecord& record, std::string& bytes, std::string& problem,
                        const TShareProgress& progress) {
  TPdfSink sink{bytes};
  const TSurface surface = MakePdfSurface(record.Width, record.Height, sink);
  const TContext context(cairo_create(surface.get()), cairo_destroy);
  cairo_t* const c = context.get();
  cairo_set_line_width(c, 1.0);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_SQUARE);
  cairo_rectangle(c, 0, 0, record.Width, record.Height);
  SetColour(c, record.Background);
  cairo_fill(c);
  const std::vector<TPaintedPrimitive>& primitives = record.Primitives;
  std::size_t nextLook = 0;
  for (std::size_t first = 0; first < primitives.size();) {
    if (first >= nextLook) {
      // Most of cairo's work comes when the surface is finished; painting
      // counts as the first half.
      if (progress && !progress(0.5 * static_cast<double>(first) / static_cast<double>(primitives.size()))) {
        sink.Cancelled = true;
        return TVectorOutcome::Cancelled;
      }
      nextLook = first + ProgressStride;
    }
    const std::size_t end = RunEnd(primitives, first);
    PaintRun(c, primitives, first, end);
    first = end;
  }
  cairo_surface_finish(surface.get());
  const cairo_status_t status =
      cairo_status(c) != CAIRO_STATUS_SUCCESS ? cairo_status(c) : cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    problem = cairo_status_to_string(status);
    return TVectorOutcome::Failed;
  }
  return TVectorOutcome::Done;
}

// The progress of one stage of the work, which takes the shares from
// `from` to `to` of the whole.
TShareProgress Stage(const TShareProgress& progress, double from, double to) {
  if (!progress) return {};
  return [&progress, from, to](double share) { return progress(from + (to - from) * share); };
}

// Finding what stays visible takes this share of the work.
constexpr double VisiblePartShare = 0.3;

}  // namespace

TVectorOutcome EncodeVectorFile(const TPaintRecord& record, TVectorFormat format, std::string& bytes,
                                std::string& problem, const TShareProgress& progress,
                                const TSideBySide& sideBySide) {
  bytes.clear();
  const std::optional<TPaintRecord> visible =
      record.AllVisible ? record : VisiblePart(record, Stage(progress, 0.0, VisiblePartShare), sideBySide);
  if (!visible) return TVectorOutcome::Cancelled;
  const TShareProgress encoding = Stage(progress, VisiblePartShare, 1.0);
  TVectorOutcome outcome = TVectorOutcome::Done;
  if (format == TVectorFormat::Svg) {
    std::optional<std::string> text = SvgText(*visible, encoding);
    if (text)
      bytes = std::move(*text);
    else
      outcome = TVectorOutcome::Cancelled;
  } else {
    outcome = PdfBytes(*visible, bytes, problem, encoding);
  }
  if (outcome != TVectorOutcome::Done) bytes.clear();
  return outcome;
}

TVectorOutcome WriteVectorFile(const TPaintRecord& record, const std::string& path, std::string& problem,
                               const TShareProgress& progress, const TSideBySide& sideBySide) {
  std::string bytes;
  const TVectorOutcome outcome = EncodeVectorFile(record, VectorFormatOf(path), bytes, problem, progress, sideBySide);
  if (outcome == TVectorOutcome::Failed) problem = "cannot write " + path + ": " + problem;
  if (outcome != TVectorOutcome::Done) return outcome;
  problem = WriteWholeFile(path, bytes);
  return problem.empty() ? TVectorOutcome::Done : TVectorOutcome::Failed;
}
