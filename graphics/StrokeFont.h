// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/Draw3D.h"

// Numbers written with straight strokes, through the view's own lines, so
// that a label is the same pixels in every picture and the same lines in a
// vector file, with no font to find. It knows the characters of a number as
// FormatGeneral writes it: the digits, ".", "-", "+" and "e"; a blank
// advances.
//
// A glyph stands on a grid 4 units wide and 6 high, a unit `unit` pixels,
// and advances 6 units.
inline constexpr int GlyphWidth = 4;
inline constexpr int GlyphHeight = 6;
inline constexpr int GlyphAdvance = 6;

// Whether every character of `text` has a glyph.
bool CanWrite(std::string_view text);
// The width in pixels of `text`, from the left edge of its first glyph to
// the right edge of its last.
std::int32_t TextWidth(std::string_view text, std::int32_t unit);
// Writes `text` with the top-left corner of its first glyph at `corner`.
// Characters without a glyph are left out (CanWrite tells).
void WriteText(TDraw3D& view, TPixelPoint corner, std::string_view text, std::int32_t unit, TColour colour);
