// SPDX-License-Identifier: GPL-3.0-or-later
// Triangles cut and ordered for the eye: painted in order, the pieces show
// at every point the nearest triangle, cut exactly where planes meet, with
// the groups' own lines drawn and the cuts not.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "graphics/DepthPieces.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

// A point of the test space: the image position and the nearness.
struct TPoint {
  double x;
  double y;
  double t;
};

// A cell as the runs paint it: the triangles (0, 1, 2) and (2, 3, 0), each
// in its own colour, and the four sides as lines.
struct TCellGroup {
  std::array<TDepthCorner, 4> Corners;
  std::array<TDepthPrimitive, 6> Primitives;

  TCellGroup(const std::array<TPoint, 4>& points, TColour first, TColour second) {
    for (int i = 0; i < 4; ++i) {
      const TPoint& p = points[static_cast<std::size_t>(i)];
      Corners[static_cast<std::size_t>(i)] = {
          {0, 0}, {static_cast<float>(p.x), static_cast<float>(p.y)}, p.t};
    }
    Primitives = {{{true, 0, 1, 2, first},
                   {false, 0, 1, 0, EdgeColour},
                   {false, 1, 2, 0, EdgeColour},
                   {true, 2, 3, 0, second},
                   {false, 2, 3, 0, EdgeColour},
                   {false, 3, 0, 0, EdgeColour}}};
  }
  TDepthGroup Group(double rank) const { return {Corners.data(), Primitives.data(), 6, rank}; }
};

// A colour of its own for each triangle, by its number.
TColour ColourOf(int triangle) {
  return {static_cast<std::uint8_t>(triangle & 255), static_cast<std::uint8_t>((triangle >> 8) & 255), 77};
}

// An input triangle as the test knows it.
struct TTriangle {
  TPoint Corner[3];
  TColour Colour;
};

struct TScene {
  std::vector<TTriangle> Triangles;
  // The lines: each side of each cell.
  std::vector<std::array<TPoint, 2>> Lines;
  std::vector<TCellGroup> Cells;
};

void AddCell(TScene& scene, const std::array<TPoint, 4>& p) {
  const int first = static_cast<int>(scene.Triangles.size());
  scene.Triangles.push_back({{p[0], p[1], p[2]}, ColourOf(first)});
  scene.Triangles.push_back({{p[2], p[3], p[0]}, ColourOf(first + 1)});
  for (int i = 0; i < 4; ++i)
    scene.Lines.push_back({p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>((i + 1) % 4)]});
  scene.Cells.emplace_back(p, ColourOf(first), ColourOf(first + 1));
}

struct TOrdered {
  TPieceOrderEnd End = TPieceOrderEnd::Stopped;
  std::vector<TDepthPiece> Pieces;
};

TOrdered Ordered(const TScene& scene, long long limit = DepthPieceLimit) {
  TDepthPieces pieces(limit);
  for (std::size_t i = 0; i < scene.Cells.size(); ++i) pieces.Add(scene.Cells[i].Group(static_cast<double>(i)));
  TOrdered ordered;
  ordered.End = pieces.Paint([&ordered](const TDepthPiece& piece) { ordered.Pieces.push_back(piece); });
  EXPECT_EQ(pieces.Painted(), static_cast<long long>(ordered.Pieces.size()));
  return ordered;
}

// Samples of the image every Step pixels; one that lies within Margin of a
// side of any triangle or piece is not judged.
constexpr double Step = 0.25;
constexpr double Margin = 0.02;

struct TSamples {
  double Left;
  double Top;
  int Columns;
  int Rows;
  std::vector<int> Painted;      // the triangle of the last piece painted there, -1 for none
  std::vector<int> Nearest;      // the nearest triangle there, -1 for none
  std::vector<bool> Undecided;  // near a side

  TSamples(double left, double top, double right, double bottom)
      : Left(left), Top(top), Columns(static_cast<int>((right - left) / Step)),
        Rows(static_cast<int>((bottom - top) / Step)) {
    const auto count = static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows);
    Painted.assign(count, -1);
    Nearest.assign(count, -1);
    Undecided.assign(count, false);
  }

  // Calls visit(sample, weights) for the samples inside the triangle, the
  // weights of its corners there, and marks those near its sides.
  template <typename TVisit>
  void Cover(const double (&x)[3], const double (&y)[3], TVisit&& visit) {
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) return;
    const double low[2] = {std::min({x[0], x[1], x[2]}) - 1, std::min({y[0], y[1], y[2]}) - 1};
    const double high[2] = {std::max({x[0], x[1], x[2]}) + 1, std::max({y[0], y[1], y[2]}) + 1};
    const int c0 = std::max(0, static_cast<int>((low[0] - Left) / Step));
    const int c1 = std::min(Columns - 1, static_cast<int>((high[0] - Left) / Step));
    const int r0 = std::max(0, static_cast<int>((low[1] - Top) / Step));
    const int r1 = std::min(Rows - 1, static_cast<int>((high[1] - Top) / Step));
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const double px = Left + c * Step;
        const double py = Top + r * Step;
        // Signed distances to the sides, positive inside.
        double weight[3];
        double nearest = std::numeric_limits<double>::infinity();
        for (int k = 0; k < 3; ++k) {
          const int a = (k + 1) % 3;
          const int b = (k + 2) % 3;
          const double cross = (x[b] - x[a]) * (py - y[a]) - (y[b] - y[a]) * (px - x[a]);
          const double length = std::hypot(x[b] - x[a], y[b] - y[a]);
          weight[k] = cross / area;
          nearest = std::min(nearest, length > 0 ? (area > 0 ? cross : -cross) / length : 0.0);
        }
        const std::size_t sample = static_cast<std::size_t>(r) * static_cast<std::size_t>(Columns) +
                                   static_cast<std::size_t>(c);
        if (std::fabs(nearest) <= Margin) {
          Undecided[sample] = true;
          continue;
        }
        if (nearest > 0) visit(sample, weight);
      }
    }
  }
};

// Paints the pieces in order and finds the nearest triangle directly, at
// every sample; returns the samples where each triangle shows, counted.
struct TComparison {
  long Judged = 0;
  long Wrong = 0;
  long Uncovered = 0;  // covered by triangles, not by pieces, or the other way round
  std::vector<long> Shown;  // by triangle
};

TComparison Compare(const TScene& scene, const std::vector<TDepthPiece>& pieces) {
  double left = std::numeric_limits<double>::infinity();
  double top = left;
  double right = -left;
  double bottom = -left;
  for (const TTriangle& triangle : scene.Triangles)
    for (const TPoint& p : triangle.Corner) {
      left = std::min(left, p.x);
      top = std::min(top, p.y);
      right = std::max(right, p.x);
      bottom = std::max(bottom, p.y);
    }
  TSamples samples(left - 2, top - 2, right + 2, bottom + 2);
  std::vector<double> nearness(samples.Nearest.size(), -std::numeric_limits<double>::infinity());
  for (std::size_t i = 0; i < scene.Triangles.size(); ++i) {
    const TTriangle& triangle = scene.Triangles[i];
    const double x[3] = {triangle.Corner[0].x, triangle.Corner[1].x, triangle.Corner[2].x};
    const double y[3] = {triangle.Corner[0].y, triangle.Corner[1].y, triangle.Corner[2].y};
    samples.Cover(x, y, [&](std::size_t sample, const double (&weight)[3]) {
      const double t = weight[0] * triangle.Corner[0].t + weight[1] * triangle.Corner[1].t +
                       weight[2] * triangle.Corner[2].t;
      if (t > nearness[sample]) {
        nearness[sample] = t;
        samples.Nearest[sample] = static_cast<int>(i);
      }
    });
  }
  for (const TDepthPiece& piece : pieces) {
    if (!piece.Filled) continue;
    const double x[3] = {piece.Corners[0].x, piece.Corners[1].x, piece.Corners[2].x};
    const double y[3] = {piece.Corners[0].y, piece.Corners[1].y, piece.Corners[2].y};
    samples.Cover(x, y, [&](std::size_t sample, const double (&)[3]) { samples.Painted[sample] = piece.Triangle; });
  }
  TComparison comparison;
  comparison.Shown.assign(scene.Triangles.size(), 0);
  for (std::size_t sample = 0; sample < samples.Painted.size(); ++sample) {
    if (samples.Undecided[sample]) continue;
    const int painted = samples.Painted[sample];
    const int nearest = samples.Nearest[sample];
    if ((painted < 0) != (nearest < 0)) ++comparison.Uncovered;
    if (nearest < 0) continue;
    ++comparison.Judged;
    ++comparison.Shown[static_cast<std::size_t>(nearest)];
    if (painted != nearest) ++comparison.Wrong;
  }
  return comparison;
}

// How far the point lies from the segment.
double Off(double x, double y, const std::array<TPoint, 2>& line) {
  const double dx = line[1].x - line[0].x;
  const double dy = line[1].y - line[0].y;
  const double length2 = dx * dx + dy * dy;
  const double along = length2 > 0 ? std::clamp(((x - line[0].x) * dx + (y - line[0].y) * dy) / length2, 0.0, 1.0) : 0;
  return std::hypot(x - line[0].x - along * dx, y - line[0].y - along * dy);
}

// The drawn sides of the pieces lie each on a line of their cell (the
// four lines of the cell of triangle k are 4 (k / 2) to 4 (k / 2) + 3),
// and make up every line's whole length: no cut is drawn, and no part of a
// line is lost.
void ExpectLinesKept(const TScene& scene, const std::vector<TDepthPiece>& pieces) {
  std::vector<double> drawnLength(scene.Lines.size(), 0.0);
  long stray = 0;
  for (const TDepthPiece& piece : pieces) {
    for (int k = 0; k < 3; ++k) {
      if (!piece.Drawn[k]) continue;
      const TPoint p{piece.Corners[k].x, piece.Corners[k].y, 0};
      const TPoint q{piece.Corners[(k + 1) % 3].x, piece.Corners[(k + 1) % 3].y, 0};
      // The line of the cell both ends lie nearest to: a short piece at a
      // corner lies near both lines that meet there.
      const auto first = static_cast<std::size_t>(piece.Triangle / 2 * 4);
      std::size_t line = first;
      double off = std::numeric_limits<double>::infinity();
      for (std::size_t i = first; i < first + 4; ++i) {
        const double both = std::max(Off(p.x, p.y, scene.Lines[i]), Off(q.x, q.y, scene.Lines[i]));
        if (both < off) {
          off = both;
          line = i;
        }
      }
      const bool found = off < 1e-3;
      if (found) drawnLength[line] += std::hypot(q.x - p.x, q.y - p.y);
      stray += !found;
      EXPECT_TRUE(piece.LineColours[k] == EdgeColour);
    }
  }
  EXPECT_EQ(stray, 0) << "drawn sides off their cell's lines";
  for (std::size_t i = 0; i < scene.Lines.size(); ++i) {
    const std::array<TPoint, 2>& line = scene.Lines[i];
    EXPECT_NEAR(drawnLength[i], std::hypot(line[1].x - line[0].x, line[1].y - line[0].y), 1e-3) << "line " << i;
  }
}

// Two quads: a level one, and one tilted across it along a slanting line
// where the nearness of both is equal.
constexpr TPoint LevelCorners[4] = {{10, 10, 0.5}, {90, 10, 0.5}, {90, 90, 0.5}, {10, 90, 0.5}};
double TiltedNearness(double x, double y) { return 0.3 + 0.004 * (x - 10) + 0.002 * (y - 30); }
TPoint Tilted(double x, double y) { return {x, y, TiltedNearness(x, y)}; }

TScene CrossingQuads(bool levelFirst) {
  TScene scene;
  const std::array<TPoint, 4> level = {LevelCorners[0], LevelCorners[1], LevelCorners[2], LevelCorners[3]};
  const std::array<TPoint, 4> tilted = {Tilted(20, 30), Tilted(80, 30), Tilted(80, 70), Tilted(20, 70)};
  AddCell(scene, levelFirst ? level : tilted);
  AddCell(scene, levelFirst ? tilted : level);
  return scene;
}

TEST(DepthPieces, CrossingQuadsShowTheNearerOneOnEitherSideOfTheirMeetingLine) {
  for (const bool levelFirst : {true, false}) {
    SCOPED_TRACE(levelFirst ? "level quad first" : "tilted quad first");
    const TScene scene = CrossingQuads(levelFirst);
    const TOrdered ordered = Ordered(scene);
    ASSERT_EQ(ordered.End, TPieceOrderEnd::Done);
    const TComparison comparison = Compare(scene, ordered.Pieces);
    EXPECT_EQ(comparison.Wrong, 0);
    EXPECT_EQ(comparison.Uncovered, 0);
    EXPECT_GT(comparison.Judged, 80 * 80 * 10);
    // The tilted quad shows on its near side of the line and the level one
    // on the other: the triangles of each, by their numbers.
    const int tilted = levelFirst ? 2 : 0;
    const int level = levelFirst ? 0 : 2;
    EXPECT_GT(comparison.Shown[static_cast<std::size_t>(tilted)] + comparison.Shown[static_cast<std::size_t>(tilted + 1)], 20 * 40 * 16);
    EXPECT_GT(comparison.Shown[static_cast<std::size_t>(level)] + comparison.Shown[static_cast<std::size_t>(level + 1)], 20 * 40 * 16);

    // Every corner a cut made lies on the meeting line, within a hundredth
    // of a pixel: there 0.5 = TiltedNearness, whose gradient is (0.004,
    // 0.002).
    long cutCorners = 0;
    for (const TDepthPiece& piece : ordered.Pieces) {
      for (const TScreenPoint position : piece.Corners) {
        const TPoint corner{position.x, position.y, 0};
        const bool given = std::any_of(scene.Triangles.begin(), scene.Triangles.end(), [&](const TTriangle& t) {
          return std::any_of(std::begin(t.Corner), std::end(t.Corner), [&](const TPoint& p) {
            return std::hypot(p.x - corner.x, p.y - corner.y) < 1e-3;
          });
        });
        if (given) continue;
        ++cutCorners;
        EXPECT_LT(std::fabs(TiltedNearness(corner.x, corner.y) - 0.5) / std::hypot(0.004, 0.002), 0.01)
            << corner.x << ", " << corner.y;
      }
    }
    EXPECT_GE(cutCorners, 4);
    ExpectLinesKept(scene, ordered.Pieces);
  }
}

// The figure-eight Klein bottle passes through itself; seen from aside,
// each point of the image shows the nearest of its folds.
TScene KleinBottle(int segments) {
  const auto point = [](double r, double s) {
    const double radius = 2 + std::cos(s / 2) * std::sin(r) - std::sin(s / 2) * std::sin(2 * r);
    const double x = radius * std::cos(s);
    const double y = radius * std::sin(s);
    const double z = std::sin(s / 2) * std::sin(r) + std::cos(s / 2) * std::sin(2 * r);
    // Turned so that no plane lies along the axes, scaled to pixels: the
    // nearness is the turned depth.
    const double a = 0.6;
    const double b = 0.9;
    const double x1 = x * std::cos(a) - y * std::sin(a);
    const double y1 = x * std::sin(a) + y * std::cos(a);
    const double y2 = y1 * std::cos(b) - z * std::sin(b);
    const double z2 = y1 * std::sin(b) + z * std::cos(b);
    return TPoint{150 + 40 * x1, 150 - 40 * y2, z2};
  };
  TScene scene;
  const double step = 6.28 / segments;
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < segments; ++j) {
      const double r = i * step;
      const double s = j * step;
      AddCell(scene, {point(r, s), point(r + step, s), point(r + step, s + step), point(r, s + step)});
    }
  return scene;
}

TEST(DepthPieces, ASurfaceThroughItselfShowsItsNearestFoldEverywhere) {
  for (const int segments : {8, 24}) {
    SCOPED_TRACE(segments);
    const TScene scene = KleinBottle(segments);
    const TOrdered ordered = Ordered(scene);
    ASSERT_EQ(ordered.End, TPieceOrderEnd::Done);
    EXPECT_GT(ordered.Pieces.size(), scene.Triangles.size());
    const TComparison comparison = Compare(scene, ordered.Pieces);
    EXPECT_EQ(comparison.Wrong, 0);
    EXPECT_EQ(comparison.Uncovered, 0);
    EXPECT_GT(comparison.Judged, 100000);
    ExpectLinesKept(scene, ordered.Pieces);
  }
}

TEST(DepthPieces, TooManyPiecesOrAStopEndThePainting) {
  const TScene scene = KleinBottle(8);
  const TOrdered tight = Ordered(scene, static_cast<long long>(scene.Triangles.size()) + 2);
  EXPECT_EQ(tight.End, TPieceOrderEnd::TooManyPieces);

  TDepthPieces pieces;
  for (std::size_t i = 0; i < scene.Cells.size(); ++i) pieces.Add(scene.Cells[i].Group(static_cast<double>(i)));
  long painted = 0;
  std::vector<double> shares;
  EXPECT_EQ(pieces.Paint([&painted](const TDepthPiece&) { ++painted; },
                         [&shares](double share) {
                           shares.push_back(share);
                           return false;
                         }),
            TPieceOrderEnd::Stopped);
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(shares, std::vector<double>{0.0});
}

// Corners that are not finite, triangles of no area and groups on one
// plane: each is painted or left out, and the painting ends.
TEST(DepthPieces, DegenerateTrianglesAreLeftOutOrPaintedWithoutEndlessCuts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    const char* Name;
    std::array<TPoint, 4> Cell;
    // Painted, with the level quad's two: both triangles of a cell use
    // corner 0, and a line left without its triangle is a piece of its own.
    long Pieces;
  };
  const TCase cases[] = {
      {"nearness not a number", {{{20, 20, nan}, {60, 20, 0.6}, {60, 60, 0.6}, {20, 60, 0.6}}}, 2 + 2},
      {"position infinite", {{{inf, 20, 0.6}, {60, 20, 0.6}, {60, 60, 0.6}, {20, 60, 0.6}}}, 2 + 2},
      {"a point", {{{30, 30, 0.6}, {30, 30, 0.6}, {30, 30, 0.6}, {30, 30, 0.6}}}, 2 + 2},
      {"a segment through the level quad", {{{0, 50, 0.2}, {100, 50, 0.8}, {100, 50, 0.8}, {0, 50, 0.2}}}, 2 + 2},
      {"the level quad again", {{LevelCorners[0], LevelCorners[1], LevelCorners[2], LevelCorners[3]}}, 2 + 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScene scene;
    AddCell(scene, {LevelCorners[0], LevelCorners[1], LevelCorners[2], LevelCorners[3]});
    AddCell(scene, c.Cell);
    const TOrdered ordered = Ordered(scene);
    ASSERT_EQ(ordered.End, TPieceOrderEnd::Done);
    // A degenerate triangle may be cut by the other plane into a few.
    EXPECT_GE(static_cast<long>(ordered.Pieces.size()), c.Pieces);
    EXPECT_LE(static_cast<long>(ordered.Pieces.size()), c.Pieces + 4);
    for (const TDepthPiece& piece : ordered.Pieces)
      for (const TScreenPoint corner : piece.Corners) EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
  }
  // The same quad twice: the smaller rank, the second cell, is painted last.
  TScene twice;
  AddCell(twice, {LevelCorners[0], LevelCorners[1], LevelCorners[2], LevelCorners[3]});
  AddCell(twice, {LevelCorners[0], LevelCorners[1], LevelCorners[2], LevelCorners[3]});
  TDepthPieces pieces;
  pieces.Add(twice.Cells[0].Group(2.0));
  pieces.Add(twice.Cells[1].Group(1.0));
  std::vector<int> order;
  ASSERT_EQ(pieces.Paint([&order](const TDepthPiece& piece) { order.push_back(piece.Triangle); }),
            TPieceOrderEnd::Done);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
