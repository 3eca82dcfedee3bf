// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/SvgText.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "io/PathRuns.h"

namespace {

// Primitives written between two looks at the progress.
constexpr std::size_t ProgressStride = 16384;

// Appends numbers and colours without the locale: the file is read by
// other programs, which want a point as the decimal sign.
class TSvgWriter {
public:
  explicit TSvgWriter(std::string& text) : Text(text) {}

  template <std::size_t N>
  TSvgWriter& operator<<(const char (&literal)[N]) {
    Text.append(literal, N - 1);
    return *this;
  }
  TSvgWriter& operator<<(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Text.append(digits, end);
    return *this;
  }
  TSvgWriter& operator<<(std::int32_t value) { return *this << static_cast<std::int64_t>(value); }
  TSvgWriter& operator<<(TColour colour) {
    static constexpr char Hex[] = "0123456789abcdef";
    const char digits[] = {'#',
                           Hex[colour.Red >> 4], Hex[colour.Red & 15],
                           Hex[colour.Green >> 4], Hex[colour.Green & 15],
                           Hex[colour.Blue >> 4], Hex[colour.Blue & 15]};
    Text.append(digits, sizeof digits);
    return *this;
  }
  TSvgWriter& operator<<(TPagePoint point) {
    Hundredths(point.x);
    Text += ' ';
    Hundredths(point.y);
    return *this;
  }

private:
  // A coordinate rounded to a hundredth, with no trailing zeros: 12.3 for
  // 12.30, 7 for 7.00.
  void Hundredths(double coordinate) {
    const auto hundredths = static_cast<std::int64_t>(std::llround(coordinate * 100.0));
    const std::int64_t size = hundredths < 0 ? -hundredths : hundredths;
    if (hundredths < 0) Text += '-';
    *this << size / 100;
    const auto fraction = static_cast<int>(size % 100);
    if (fraction == 0) return;
    Text += '.';
    Text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) Text += static_cast<char>('0' + fraction % 10);
  }

  std::string& Text;
};

void WriteSubpath(TSvgWriter& svg, const TPaintedPrimitive& primitive) {
  const TPageCorners corners = PageCorners(primitive);
  svg << "M" << corners.Points[0] << "L" << corners.Points[1];
  if (corners.Count == 3) svg << "L" << corners.Points[2] << "Z";
}

}  // namespace

std::optional<std::string> SvgText(const TPaintRecord& record, const TShareProgress& progress) {
  std::string text;
  TSvgWriter svg(text);
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << record.Width << "px\" height=\""
      << record.Height << "px\" viewBox=\"0 0 " << record.Width << " " << record.Height << "\">\n"
      << "<rect width=\"" << record.Width << "\" height=\"" << record.Height << "\" fill=\""
      << record.Background << "\"/>\n"
      // Round joins, so that thin triangles grow no spikes. The picture is
      // painted in whole pixels, with no smoothing of edges; crispEdges asks
      // the reader to paint it so too, where smoothing would grey the
      // one-pixel lines and the seams between cells.
      << "<g shape-rendering=\"crispEdges\" stroke-width=\"1\" stroke-linejoin=\"round\" "
         "stroke-linecap=\"square\">\n";
  const std::vector<TPaintedPrimitive>& primitives = record.Primitives;
  std::size_t nextLook = 0;
  for (std::size_t first = 0; first < primitives.size();) {
    if (first >= nextLook) {
      if (progress && !progress(static_cast<double>(first) / static_cast<double>(primitives.size())))
        return std::nullopt;
      nextLook = first + ProgressStride;
    }
    const std::size_t end = RunEnd(primitives, first);
    const TPaintedPrimitive& start = primitives[first];
    if (start.Kind == TPaintedPrimitive::TKind::Triangle)
      svg << "<path fill=\"" << start.Colour << "\" stroke=\"" << start.Colour << "\" d=\"";
    else
      svg << "<path fill=\"none\" stroke=\"" << start.Colour << "\" d=\"";
    for (std::size_t i = first; i < end; ++i) WriteSubpath(svg, primitives[i]);
    svg << "\"/>\n";
    first = end;
  }
  svg << "</g>\n</svg>\n";
  return text;
}
