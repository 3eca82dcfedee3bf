// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "graphics/PaintRecord.h"
#include "graphics/SideBySide.h"
#include "graphics/ShareProgress.h"
#include "io/VectorFormat.h"

// Vector files of a recorded picture, PDF through cairo and SVG as text of
// its own (io/SvgText.h), on one page of the picture's size (a pixel a
// unit: 500 x 500 px in SVG, 500 x 500 pt in PDF), over a rectangle of the
// background. They hold what stays visible of the picture
// (graphics/VisiblePart.h), in the order it was painted, as paths through
// the positions the pixels were rounded from (io/PathRuns.h).

// The record as the bytes of a file of `format` (SVG or PDF); Failed with
// cairo's reason in `problem` when it cannot be made. `progress` hears the
// share done, finding what stays visible and encoding it both counted, and
// cancels the work by returning false; nothing is made then. What stays
// visible is found side by side through `sideBySide`.
TVectorOutcome EncodeVectorFile(const TPaintRecord& record, TVectorFormat format, std::string& bytes,
                                std::string& problem, const TShareProgress& progress = {},
                                const TSideBySide& sideBySide = {});

// Writes the record in the format its name's extension names, whole or not
// at all (see io/WholeFile.h): a failure, or a cancel, leaves the old file
// as it was.
TVectorOutcome WriteVectorFile(const TPaintRecord& record, const std::string& path, std::string& problem,
                               const TShareProgress& progress = {}, const TSideBySide& sideBySide = {});
