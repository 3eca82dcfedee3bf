// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/Colour.h"
#include "graphics/DepthRaster.h"
#include "graphics/PaintRecord.h"
#include "graphics/Point3D.h"
#include "graphics/ShareProgress.h"

// A piece of one of the groups' triangles, as a painter paints it: filled
// in the triangle's colour, then each side that lies on one of the group's
// lines drawn in that line's colour. A side made by a cut is not drawn.
struct TDepthPiece {
  TScreenPoint Corners[3];
  // A group's line that lies on none of its triangles is a piece with no
  // fill, its first side drawn.
  bool Filled = true;
  TColour Colour;
  // Side i runs from corner i to corner i + 1 (corner 2 to corner 0).
  bool Drawn[3] = {false, false, false};
  TColour LineColours[3];
  // The number of the triangle the piece was cut from, counting the
  // groups' triangles in the order they were added.
  int Triangle = 0;
};

// How a painting in pieces ended.
enum class TPieceOrderEnd {
  Done,
  Stopped,        // the progress asked to stop; nothing more was painted
  TooManyPieces,  // the cuts would make more pieces than the limit allows
};

// So many pieces take about half a gigabyte while they are ordered.
inline constexpr long long DepthPieceLimit = 6'000'000;

// The triangles of depth groups (graphics/DepthRaster.h) cut into pieces and
// ordered so that a painter, painting the pieces from first to last, leaves
// at every point of the image the triangle a depth buffer shows there: the
// nearest one, where triangles pass through each other too.
//
// The groups' corners are points of a central projection: the image position
// and the nearness t. The map from space to (column, row, t) takes planes to
// planes and the rays from the eye to lines along t, so the pieces are
// ordered in that space as for a viewer looking along t from far away. A
// tree of planes splits the pieces: planes along t (straight lines on the
// image, across which no piece hides another) until few pieces are left
// together, then the planes of the triangles themselves, each side painted
// in the order the eye needs. A piece that overlaps no other piece of its
// part of the tree on the image is painted as it comes.
//
// Points within a ten-thousandth of a pixel of a plane count as on it, the
// depth scaled so that the whole range of nearness spans the image; pieces
// on the same plane are painted from the greatest rank to the smallest, as a
// painter by rank leaves them (TDepthChoice::Painter). A triangle too thin
// to have a plane splits nothing and is itself cut by the others. A
// triangle with a corner that is not finite is left out, as it has no
// pixels.
class TDepthPieces {
public:
  explicit TDepthPieces(long long limit = DepthPieceLimit) : Limit(limit) {}

  // Takes the group's triangles; each of its lines goes with the triangle
  // filled last before it that has both its ends as corners (the first such
  // triangle after it, when none comes before), or is a piece of its own
  // without a fill when no triangle of the group has them.
  void Add(const TDepthGroup& group);

  // Cuts and orders the triangles and hands the pieces to `paint` from back
  // to front, once: the triangles are gone afterwards. The progress hears the share of the image area painted; when
  // it asks to stop, or the pieces would pass the limit, no further piece is
  // painted.
  TPieceOrderEnd Paint(const std::function<void(const TDepthPiece&)>& paint, const TShareProgress& progress = {});

  // The triangles taken, and the pieces painted.
  long long Triangles() const { return static_cast<long long>(Sources.size()); }
  long long Painted() const { return PaintedPieces; }

  // A piece as they are kept: the corners in (column, row, scaled depth)
  // and the number of its triangle; bit i of Drawn for side i.
  struct TPiece {
    double Corner[3][3];
    std::int32_t Source;
    std::uint8_t Drawn;
  };
  // A triangle as it was added.
  struct TSource {
    TColour Colour;
    TColour LineColours[3];
    double Rank;
    // The unit normal and offset of its plane in the scaled space; none
    // for a triangle too thin to have one.
    double Plane[4];
    bool HasPlane;
    bool Filled;
  };

private:
  long long Limit;
  std::vector<TSource> Sources;
  std::vector<TPiece> Pieces;
  // Add's note of the piece of each of a group's triangles.
  std::vector<std::int64_t> PieceOf;
  long long PaintedPieces = 0;
};

// The piece's fill and drawn sides, appended to the record.
void RecordPiece(const TDepthPiece& piece, TPaintRecord& record);
