// SPDX-License-Identifier: GPL-3.0-or-later
// A few triangles cut and ordered for the eye: on any corners the painting
// ends, within its limit of pieces, and the pieces of each triangle cover
// on the image what the triangle covers, no more and no less.
//
// Input: groups of four corners, each a position (two values) and a
// nearness (one value), then a byte whose bits say which of the six
// primitives of a cell (its two triangles and four sides) the group has.
// A value byte below 16 picks an edge value from a table, any other a
// multiple of 1/4 from -32 to 27.75, so that corners often coincide and
// planes often meet along the corners' lines.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "graphics/DepthPieces.h"

namespace {

constexpr double EdgeValues[] = {
    0.0, -0.0, 1e-7, -1e-7, 0.5000001, 1e6, -1e6, 1e30, 1e-300, 1e300, -1e300,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(), 3.0000001, 1.0 / 3};
static_assert(std::size(EdgeValues) == 16);

constexpr int MostGroups = 12;
constexpr long long Limit = 20000;

double Value(const std::uint8_t* data, std::size_t size, std::size_t& at) {
  if (at >= size) return 0.0;
  const std::uint8_t code = data[at++];
  return code < 16 ? EdgeValues[code] : (code - 128) / 4.0;
}

// The image area of a triangle, in the precision of its positions.
double Area(TScreenPoint a, TScreenPoint b, TScreenPoint c) {
  const double abx = static_cast<double>(b.x) - static_cast<double>(a.x);
  const double aby = static_cast<double>(b.y) - static_cast<double>(a.y);
  const double acx = static_cast<double>(c.x) - static_cast<double>(a.x);
  const double acy = static_cast<double>(c.y) - static_cast<double>(a.y);
  return 0.5 * std::fabs(abx * acy - aby * acx);
}

struct TCellInput {
  TDepthCorner Corners[4];
  TDepthPrimitive Primitives[6];
  int Count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<TCellInput> cells;
  std::size_t at = 0;
  while (at < size && static_cast<int>(cells.size()) < MostGroups) {
    TCellInput cell;
    for (TDepthCorner& corner : cell.Corners) {
      corner.Position.x = static_cast<float>(Value(data, size, at));
      corner.Position.y = static_cast<float>(Value(data, size, at));
      corner.Nearness = Value(data, size, at);
    }
    const int parts = at < size ? data[at++] : 0x3F;
    const TDepthPrimitive all[6] = {{true, 0, 1, 2, FrontColour}, {false, 0, 1, 0, EdgeColour},
                                    {false, 1, 2, 0, EdgeColour}, {true, 2, 3, 0, BackColour},
                                    {false, 2, 3, 0, EdgeColour}, {false, 3, 0, 0, EdgeColour}};
    for (int i = 0; i < 6; ++i)
      if ((parts >> i) & 1) cell.Primitives[cell.Count++] = all[i];
    cells.push_back(cell);
  }

  // Each triangle in a colour of its own, by its cell and its primitive,
  // so that a piece names the triangle it was cut from.
  TDepthPieces pieces(Limit);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    TCellInput& cell = cells[k];
    for (int i = 0; i < cell.Count; ++i)
      if (cell.Primitives[i].Triangle)
        cell.Primitives[i].Colour = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(i), 1};
    pieces.Add({cell.Corners, cell.Primitives, cell.Count, static_cast<double>(k % 3)});
  }

  struct TCover {
    double Area = 0.0;
    double Tolerance = 0.0;
  };
  std::vector<TCover> covered(cells.size() * 6);
  long long painted = 0;
  const TPieceOrderEnd end = pieces.Paint([&](const TDepthPiece& piece) {
    ++painted;
    for (const TScreenPoint corner : piece.Corners) FUZZ_REQUIRE(std::isfinite(corner.x) && std::isfinite(corner.y));
    if (!piece.Filled) return;
    FUZZ_REQUIRE(piece.Colour.Blue == 1 && piece.Colour.Red < cells.size() && piece.Colour.Green < 6);
    TCover& cover = covered[piece.Colour.Red * 6U + piece.Colour.Green];
    cover.Area += Area(piece.Corners[0], piece.Corners[1], piece.Corners[2]);
    // A cut corner is rounded to the positions' single precision: the
    // area may move by that much along each side.
    double magnitude = 1.0;
    double perimeter = 0.0;
    for (int k = 0; k < 3; ++k) {
      const TScreenPoint p = piece.Corners[k];
      const TScreenPoint q = piece.Corners[(k + 1) % 3];
      magnitude = std::fmax(magnitude, std::fmax(std::fabs(p.x), std::fabs(p.y)));
      perimeter += std::hypot(static_cast<double>(q.x) - static_cast<double>(p.x),
                              static_cast<double>(q.y) - static_cast<double>(p.y));
    }
    cover.Tolerance += 1e-6 * magnitude * (perimeter + 1.0);
  });
  FUZZ_REQUIRE(painted == pieces.Painted());
  FUZZ_REQUIRE(painted <= Limit);
  if (end == TPieceOrderEnd::TooManyPieces) return 0;
  FUZZ_REQUIRE(end == TPieceOrderEnd::Done);

  // Every finite triangle is painted whole, as the pieces cut from it.
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const TCellInput& cell = cells[k];
    for (int i = 0; i < cell.Count; ++i) {
      const TDepthPrimitive& p = cell.Primitives[i];
      if (!p.Triangle) continue;
      const TDepthCorner* corner[3] = {&cell.Corners[p.A], &cell.Corners[p.B], &cell.Corners[p.C]};
      bool finite = true;
      for (const TDepthCorner* c : corner)
        finite = finite && std::isfinite(c->Position.x) && std::isfinite(c->Position.y) && std::isfinite(c->Nearness);
      const TCover& cover = covered[k * 6 + static_cast<std::size_t>(i)];
      if (!finite) {
        FUZZ_REQUIRE(cover.Area == 0.0);
        continue;
      }
      const double area = Area(corner[0]->Position, corner[1]->Position, corner[2]->Position);
      FUZZ_REQUIRE(std::fabs(cover.Area - area) <= cover.Tolerance + 1e-9 * area + 1e-9);
    }
  }
  return 0;
}
