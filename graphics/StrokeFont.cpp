// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/StrokeFont.h"

#include <array>

namespace {

// A glyph's strokes: polylines of grid points, x to the right and y down,
// each polyline ended by {-1, -1}.
struct TGridPoint {
  // A negative X marks a break; only X is tested, so the Y of a break is never read.
  std::int8_t X;
  std::int8_t Y;
};
constexpr TGridPoint Break{-1, -1};

struct TGlyph {
  char Character;
  // Points counts the leading entries of Strokes in use, breaks included; the rest stay {0, 0} and
  // are never read.
  std::array<TGridPoint, 12> Strokes;
  int Points;
};

// Seven-segment shapes, which read well at a few pixels a unit.
constexpr TGlyph Glyphs[] = {
    {'0', {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}}}, 5},
    {'1', {{{1, 1}, {2, 0}, {2, 6}, Break, {1, 6}, {3, 6}}}, 6},
    {'2', {{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 6}, {4, 6}}}, 6},
    {'3', {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, Break, {0, 3}, {4, 3}}}, 7},
    {'4', {{{0, 0}, {0, 3}, {4, 3}, Break, {4, 0}, {4, 6}}}, 6},
    {'5', {{{4, 0}, {0, 0}, {0, 3}, {4, 3}, {4, 6}, {0, 6}}}, 6},
    {'6', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}, {4, 3}, {0, 3}}}, 6},
    {'7', {{{0, 0}, {4, 0}, {4, 6}}}, 3},
    {'8', {{{0, 0}, {4, 0}, {4, 6}, {0, 6}, {0, 0}, Break, {0, 3}, {4, 3}}}, 8},
    {'9', {{{4, 3}, {0, 3}, {0, 0}, {4, 0}, {4, 6}, {0, 6}}}, 6},
    {'.', {{{1, 5}, {2, 5}, {2, 6}, {1, 6}, {1, 5}}}, 5},
    {'-', {{{1, 3}, {3, 3}}}, 2},
    {'+', {{{1, 3}, {3, 3}, Break, {2, 2}, {2, 4}}}, 5},
    {'e', {{{0, 4}, {4, 4}, {4, 2}, {0, 2}, {0, 6}, {4, 6}}}, 6},
    {' ', {}, 0},
};

// A linear search of the table; a character without a glyph gives null.
const TGlyph* GlyphOf(char character) {
  for (const TGlyph& glyph : Glyphs)
    if (glyph.Character == character) return &glyph;
  return nullptr;
}

}  // namespace

bool CanWrite(std::string_view text) {
  for (const char character : text)
    if (GlyphOf(character) == nullptr) return false;
  return true;
}

std::int32_t TextWidth(std::string_view text, std::int32_t unit) {
  // The guard keeps text.size() - 1 from wrapping; two characters at unit 2 give (1 * 6 + 4) * 2 =
  // 20 pixels.
  if (text.empty()) return 0;
  return (static_cast<std::int32_t>(text.size() - 1) * GlyphAdvance + GlyphWidth) * unit;
}

void WriteText(TDraw3D& view, TPixelPoint corner, std::string_view text, std::int32_t unit, TColour colour) {
  for (const char character : text) {
    if (const TGlyph* glyph = GlyphOf(character)) {
      const auto pixel = [&](TGridPoint point) {
        return TPixelPoint{corner.x + point.X * unit, corner.y + point.Y * unit};
      };
      // Each pair of neighbouring points is one stroke: for '1' the pairs touching the break are
      // skipped, leaving (1,1)-(2,0), (2,0)-(2,6) and (1,6)-(3,6).
      for (int at = 0; at + 1 < glyph->Points; ++at) {
        const TGridPoint from = glyph->Strokes[static_cast<std::size_t>(at)];
        const TGridPoint to = glyph->Strokes[static_cast<std::size_t>(at) + 1];
        if (from.X < 0 || to.X < 0) continue;
        // DrawLine drops a stroke with an end off the image, so a glyph near the edge loses only
        // those strokes.
        view.DrawLine(pixel(from), pixel(to), colour);
      }
    }
    // The corner advances for every character, so one without a glyph still leaves a gap.
    corner.x += GlyphAdvance * unit;
  }
}
