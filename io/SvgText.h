#pragma once

#include <string>

#include "graphics/PaintRecord.h"

// The text of an SVG file of a recorded picture: a rectangle of the
// background, then one path per recorded triangle and line in painting
// order, through the centres of their pixels, a pixel a unit. A triangle is
// filled and outlined a pixel wide in its colour, as the raster fills its
// outline's pixels too; a line is outlined, its square caps covering its end
// pixels whole. Written directly rather than through a drawing library: a
// picture holds a million paths, and a library's general path machinery
// costs ten times the writing.
std::string SvgText(const TPaintRecord& record);
