// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/PaintRecord.h"
#include "graphics/ShareProgress.h"
#include "graphics/SideBySide.h"

// Which recorded primitives a vector picture needs. The shapes are those
// the vector files paint, on a page a pixel a unit where the pixel (i, j)
// is the square from (i, j) to (i + 1, j + 1), so a recorded position p
// lies at p + 0.5: a triangle covers every point within half a unit of it
// (filled and outlined a unit wide with round joins), a line every point
// within half a unit of its segment across and along it (square caps), a
// line of no length the unit square round its point.
//
// The page is sampled CoverageSamples x CoverageSamples times a pixel, at
// the centres of the sub-squares, and the primitives are painted onto the
// samples in the record's order, each owning what it covers until a later
// one covers it.

inline constexpr int CoverageSamples = 4;

// The owner of every sample of the page after painting the whole record,
// row by row: the index of the primitive plus one, 0 where the background
// shows. Empty when `progress` stops the work. Bands of rows are painted
// through `sideBySide`.
struct TSampleOwners {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;
  std::vector<std::uint32_t> Owners;
};
std::optional<TSampleOwners> PaintSampleOwners(const TPaintRecord& record, const TShareProgress& progress,
                                               const TSideBySide& sideBySide = {});

// The record without the primitives that own no sample in the finished
// picture, the rest in their order: what stays visible. Painting it gives
// every sample the colour painting the whole record gives it. None when
// `progress` stops the work.
std::optional<TPaintRecord> VisiblePart(const TPaintRecord& record, const TShareProgress& progress,
                                        const TSideBySide& sideBySide = {});
