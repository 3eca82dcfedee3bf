#include "io/SvgText.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace {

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
  TSvgWriter& operator<<(std::int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Text.append(digits, end);
    return *this;
  }
  TSvgWriter& operator<<(TColour colour) {
    static constexpr char Hex[] = "0123456789abcdef";
    const char digits[] = {'#',
                           Hex[colour.Red >> 4], Hex[colour.Red & 15],
                           Hex[colour.Green >> 4], Hex[colour.Green & 15],
                           Hex[colour.Blue >> 4], Hex[colour.Blue & 15]};
    Text.append(digits, sizeof digits);
    return *this;
  }
  // The centre of a pixel: the raster paints whole pixels, a path runs
  // through their centres.
  TSvgWriter& operator<<(TPixelPoint point) {
    Centre(point.x);
    Text += ' ';
    Centre(point.y);
    return *this;
  }

private:
  // i + 0.5, exactly.
  void Centre(std::int32_t i) {
    if (i >= 0)
      *this << i;
    else
      *this << "-" << -(i + 1);
    Text += ".5";
  }

  std::string& Text;
};

}  // namespace

std::string SvgText(const TPaintRecord& record) {
  std::string text;
  // A triangle's path takes 88 bytes at the most in a picture of up to
  // 999 pixels a side, a line's less: room made once, the text never moves.
  text.reserve(512 + 88 * record.Primitives.size());
  TSvgWriter svg(text);
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << record.Width << "px\" height=\""
      << record.Height << "px\" viewBox=\"0 0 " << record.Width << " " << record.Height << "\">\n"
      << "<rect width=\"" << record.Width << "\" height=\"" << record.Height << "\" fill=\""
      << record.Background << "\"/>\n"
      // Round joins, so that thin triangles grow no spikes.
      << "<g stroke-width=\"1\" stroke-linejoin=\"round\" stroke-linecap=\"square\">\n";
  for (const TPaintedPrimitive& primitive : record.Primitives) {
    const TPixelPoint* p = primitive.Points;
    if (primitive.Kind == TPaintedPrimitive::TKind::Triangle)
      svg << "<path fill=\"" << primitive.Colour << "\" stroke=\"" << primitive.Colour << "\" d=\"M " << p[0]
          << " L " << p[1] << " L " << p[2] << " Z\"/>\n";
    else
      svg << "<path fill=\"none\" stroke=\"" << primitive.Colour << "\" d=\"M " << p[0] << " L " << p[1]
          << "\"/>\n";
  }
  svg << "</g>\n</svg>\n";
  return text;
}
