// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "graphics/PaintRecord.h"
#include "graphics/ShareProgress.h"

// The text of an SVG file of a recorded picture: a rectangle of the
// background, then the recorded triangles and lines in painting order as
// paths (io/PathRuns.h: one path for each run of one kind and colour), at
// their recorded positions to a hundredth of a pixel, a pixel a unit. A
// triangle is filled and outlined a pixel wide in its colour, as the raster
// fills its outline's pixels too; a line is outlined, its square caps
// covering its end pixels whole. Written directly rather than through a
// drawing library: a picture holds up to a million paths, and a library's
// general path machinery costs ten times the writing. None when `progress`
// stops the work.
std::optional<std::string> SvgText(const TPaintRecord& record, const TShareProgress& progress = {});
