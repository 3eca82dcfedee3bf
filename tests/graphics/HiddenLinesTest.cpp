// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "graphics/HiddenLines.h"
#include "graphics/Projection.h"

namespace {

TPoint3D Plus(TPoint3D a, TPoint3D b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TPoint3D Times(double k, TPoint3D a) { return {k * a.x, k * a.y, k * a.z}; }
TPoint3D Minus(TPoint3D a, TPoint3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double DotOf(TPoint3D a, TPoint3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
TPoint3D CrossOf(TPoint3D a, TPoint3D b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
TPoint3D Unit(TPoint3D a) { return Times(1.0 / std::sqrt(DotOf(a, a)), a); }

// The default view of the program.
TDraw3D DefaultView() {
  TDraw3D view;
  view.SetImageSize(500, 500);
  view.SetWindow(-7, 7, -6.5, 7.5);
  view.SetView(30, 25, 15);
  return view;
}

struct TPicturePoint {
  double X = 0.0;
  double Y = 0.0;
};

TPicturePoint Picture(const TDraw3D& view, TPoint3D p) {
  TPicturePoint point;
  view.ScreenCoordinates(p, point.X, point.Y);
  return point;
}

// Where the segment a-b crosses the plane through the eye and the points p
// and q: the point whose image lies on the image of the line p-q, found in
// space, apart from any picture coordinates.
TPoint3D CrossingOfSight(const TDraw3D& view, TPoint3D a, TPoint3D b, TPoint3D p, TPoint3D q) {
  const TPoint3D normal = CrossOf(Minus(p, view.Eye), Minus(q, view.Eye));
  const double da = DotOf(Minus(a, view.Eye), normal);
  const double db = DotOf(Minus(b, view.Eye), normal);
  return Plus(a, Times(da / (da - db), Minus(b, a)));
}

// Where the segment a-b crosses the plane of the points p, q, r.
TPoint3D CrossingOfPlane(TPoint3D a, TPoint3D b, TPoint3D p, TPoint3D q, TPoint3D r) {
  const TPoint3D normal = CrossOf(Minus(q, p), Minus(r, p));
  const double da = DotOf(Minus(a, p), normal);
  const double db = DotOf(Minus(b, p), normal);
  return Plus(a, Times(da / (da - db), Minus(b, a)));
}

// A unit square facing the eye, a third of the way from the centre to it,
// as two triangles over the points 0 to 3, and the directions across the
// view: Right and Up.
struct TSquare {
  TPoint3D Corner[4];
  TPoint3D Right;
  TPoint3D Up;
  TPoint3D Centre;
};

TSquare SquareBefore(const TDraw3D& view) {
  TSquare square;
  const TPoint3D toEye = Unit(view.Eye);
  square.Right = Unit(CrossOf(toEye, {0, 0, 1}));
  square.Up = CrossOf(square.Right, toEye);
  square.Centre = Times(1.0 / 3.0, view.Eye);
  const double across[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int k = 0; k < 4; ++k)
    square.Corner[k] = Plus(square.Centre, Plus(Times(across[k][0], square.Right), Times(across[k][1], square.Up)));
  return square;
}

// One edge against the square: where it lies, and the visible pieces it
// must give, as points in space whose images are the pieces' ends.
struct TSquareCase {
  std::string Name;
  TPoint3D From;
  TPoint3D To;
  std::vector<std::pair<TPoint3D, TPoint3D>> Expected;
  // How near the pieces' ends must come, in pixels: a cut where the edge
  // pierces the square moves on by the depth tolerance.
  double Within = 1e-9;
};

std::vector<TSquareCase> SquareCases(const TDraw3D& view, const TSquare& sq) {
  const TPoint3D behind = Times(-0.2, view.Eye);
  const TPoint3D longFrom = Plus(behind, Plus(Times(-4, sq.Right), Times(0.3, sq.Up)));
  const TPoint3D longTo = Plus(behind, Plus(Times(5, sq.Right), Times(0.2, sq.Up)));
  const TPoint3D leftCut = CrossingOfSight(view, longFrom, longTo, sq.Corner[0], sq.Corner[3]);
  const TPoint3D rightCut = CrossingOfSight(view, longFrom, longTo, sq.Corner[1], sq.Corner[2]);
  const TPoint3D before = Times(0.6, view.Eye);
  const TPoint3D frontFrom = Plus(before, Times(-2, sq.Right));
  const TPoint3D frontTo = Plus(before, Plus(Times(2, sq.Right), Times(0.1, sq.Up)));
  const TPoint3D shortFrom = Plus(behind, Times(-0.1, sq.Up));
  const TPoint3D shortTo = Plus(behind, Times(0.1, sq.Right));
  // From before the square through its inside to behind it.
  const TPoint3D pierceFrom = Plus(Times(0.5, view.Eye), Times(0.05, sq.Right));
  const TPoint3D pierceTo = Plus(Times(0.1, view.Eye), Times(0.1, sq.Up));
  const TPoint3D pierced = CrossingOfPlane(pierceFrom, pierceTo, sq.Corner[0], sq.Corner[1], sq.Corner[2]);
  // Inside the square's plane, points of its own making, and the same
  // moved away from the eye by a hundred thousandth of their distance.
  const TPoint3D inPlaneFrom = Plus(sq.Centre, Plus(Times(-0.7, sq.Right), Times(0.3, sq.Up)));
  const TPoint3D inPlaneTo = Plus(sq.Centre, Plus(Times(0.6, sq.Right), Times(-0.4, sq.Up)));
  const auto away = [&view](TPoint3D p) { return Plus(view.Eye, Times(1 + 1e-5, Minus(p, view.Eye))); };
  return {
      {"behind the square, cut at its sides", longFrom, longTo, {{longFrom, leftCut}, {rightCut, longTo}}},
      {"before the square, whole", frontFrom, frontTo, {{frontFrom, frontTo}}},
      {"behind the square and within it, gone", shortFrom, shortTo, {}},
      {"through the square, cut where it pierces it", pierceFrom, pierceTo, {{pierceFrom, pierced}}, 1e-5},
      {"a side of the square, whole", sq.Corner[1], sq.Corner[2], {{sq.Corner[1], sq.Corner[2]}}},
      {"the square's diagonal, whole", sq.Corner[0], sq.Corner[2], {{sq.Corner[0], sq.Corner[2]}}},
      {"in the square's plane, whole", inPlaneFrom, inPlaneTo, {{inPlaneFrom, inPlaneTo}}},
      {"a hair behind the square's plane, gone", away(inPlaneFrom), away(inPlaneTo), {}},
  };
}

TEST(HiddenLines, CutsEdgesExactlyWhereTheyPassBehindASquare) {
  const TDraw3D view = DefaultView();
  const TSquare square = SquareBefore(view);
  for (const TSquareCase& c : SquareCases(view, square)) {
    SCOPED_TRACE(c.Name);
    TLineScene scene;
    scene.Points = {square.Corner[0], square.Corner[1], square.Corner[2], square.Corner[3], c.From, c.To};
    scene.Triangles = {{0, 1, 2}, {2, 3, 0}};
    // The square's own sides are edges of the scene when the case is one.
    scene.Edges = {{4, 5}};
    for (int k = 0; k < 4; ++k)
      if (c.From.x == square.Corner[k].x && c.From.y == square.Corner[k].y && c.From.z == square.Corner[k].z)
        scene.Edges[0][0] = k;
    for (int k = 0; k < 4; ++k)
      if (c.To.x == square.Corner[k].x && c.To.y == square.Corner[k].y && c.To.z == square.Corner[k].z)
        scene.Edges[0][1] = k;

    const std::vector<TLinePiece> pieces = VisiblePieces(scene, view);
    ASSERT_EQ(pieces.size(), c.Expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const TPicturePoint from = Picture(view, c.Expected[i].first);
      const TPicturePoint to = Picture(view, c.Expected[i].second);
      EXPECT_NEAR(pieces[i].X0, from.X, c.Within);
      EXPECT_NEAR(pieces[i].Y0, from.Y, c.Within);
      EXPECT_NEAR(pieces[i].X1, to.X, c.Within);
      EXPECT_NEAR(pieces[i].Y1, to.Y, c.Within);
      EXPECT_EQ(pieces[i].Edge, 0);
    }
  }
}

// Edges of points of their own in a triangle's plane, crossing its inside,
// as where a closed surface's seam meets itself: rounding puts each a hair
// before or behind the plane, and none may hide behind it, whatever the
// plane's slant and the edge's length.
TEST(HiddenLines, EdgesInATrianglesPlaneAreNeverHiddenByIt) {
  const TDraw3D view = DefaultView();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> spread(-3.0, 3.0);
  std::uniform_real_distribution<double> share(0.05, 0.9);
  int drawnWhole = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const TPoint3D p{spread(random), spread(random), spread(random)};
    const TPoint3D q{spread(random), spread(random), spread(random)};
    const TPoint3D r{spread(random), spread(random), spread(random)};
    // Two inner points as combinations of the corners.
    const auto inner = [&]() {
      const double a = share(random);
      const double b = share(random) * (1 - a);
      return Plus(Plus(Times(a, p), Times(b, q)), Times(1 - a - b, r));
    };
    TLineScene scene;
    scene.Points = {p, q, r, inner(), inner()};
    scene.Triangles = {{0, 1, 2}};
    scene.Edges = {{3, 4}};
    const std::vector<TLinePiece> pieces = VisiblePieces(scene, view);
    const TPicturePoint from = Picture(view, scene.Points[3]);
    const TPicturePoint to = Picture(view, scene.Points[4]);
    if (std::hypot(to.X - from.X, to.Y - from.Y) < ShortestPiece) continue;
    ASSERT_EQ(pieces.size(), 1U) << "trial " << trial;
    EXPECT_EQ(pieces[0].X0, from.X);
    EXPECT_EQ(pieces[0].Y1, to.Y);
    ++drawnWhole;
  }
  EXPECT_GT(drawnWhole, 250);
}

// An edge is not drawn where an end has no image in front of the eye, nor
// where its image lies wholly beside the picture, and a triangle with a
// corner behind the eye hides nothing.
TEST(HiddenLines, LeavesOutWhatCannotShow) {
  const TDraw3D view = DefaultView();
  const TSquare square = SquareBefore(view);
  const TPoint3D beyondEye = Times(2.0, view.Eye);
  const TPoint3D behind = Times(-0.2, view.Eye);
  TLineScene scene;
  scene.Points = {square.Corner[0], square.Corner[1], beyondEye,  behind, Plus(behind, square.Right),
                  Plus(behind, Times(40, square.Right)), Plus(behind, Times(41, square.Right))};
  scene.Triangles = {{0, 1, 2}};
  scene.Edges = {{0, 2}, {3, 4}, {5, 6}};
  const std::vector<TLinePiece> pieces = VisiblePieces(scene, view);
  ASSERT_EQ(pieces.size(), 1U);
  EXPECT_EQ(pieces[0].Edge, 1);
}

}  // namespace
