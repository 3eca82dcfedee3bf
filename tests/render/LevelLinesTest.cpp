// SPDX-License-Identifier: GPL-3.0-or-later
// Level lines over the runs' pictures: where they lie, which levels a
// count gives, and which of their parts a depth picture of the same
// triangles shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "graphics/DepthRaster.h"
#include "graphics/LevelCrossing.h"
#include "graphics/LevelScene.h"
#include "graphics/Projection.h"
#include "graphics/Vector.h"
#include "render/LevelLines.h"
#include "render/LineScene.h"

namespace {

struct TScreen {
  double X = 0.0;
  double Y = 0.0;
};

TScreen ScreenOf(const TDraw3D& view, TPoint3D p) {
  TScreen screen;
  view.ScreenCoordinates(p, screen.X, screen.Y);
  return screen;
}

// The distance of q from the line through a and b, in pixels.
double DistanceFromLine(TScreen q, TScreen a, TScreen b) {
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  return std::fabs(dx * (q.Y - a.Y) - dy * (q.X - a.X)) / std::hypot(dx, dy);
}

bool IsLevelLine(const TPaintedPrimitive& primitive) {
  return primitive.Kind == TPaintedPrimitive::TKind::Line && primitive.Colour.Red == LevelColour.Red &&
         primitive.Colour.Green == LevelColour.Green && primitive.Colour.Blue == LevelColour.Blue;
}

// A tilted plane x = r, y = s, z = 0.3 r over r and s from -3 to 3 in 12
// segments each, and the level formula r + 2 s: its level L is the straight
// line through (L, 0) and (L - 2, 1) in (r, s).
class TPlaneLevels : public TRunFixture {
protected:
  TPlaneLevels() {
    Texts.Surface.RovX = "r";
    Texts.Surface.RovY = "s";
    Texts.Surface.RovZ = "0.3*r";
    Texts.Surface.R1 = "-3";
    Texts.Surface.R2 = "3";
    Texts.Surface.S1 = "-3";
    Texts.Surface.S2 = "3";
    Texts.Surface.SegmR = "12";
    Texts.Surface.SegmS = "12";
    View.Record = &Record;
  }

  TRunResult RunLevels(TRunMethod method, TLevelRequest levels) {
    TRunRequest request = Request(method);
    request.Levels = std::move(levels);
    return Renderer.Run(request);
  }

  static TPoint3D PlanePoint(double r, double s) { return {r, s, 0.3 * r}; }

  TPaintRecord Record;
};

TEST_F(TPlaneLevels, LinesLieWhereTheFormulaTakesTheirLevelInEveryMethod) {
  const std::vector<double> levels = {-4.0, -1.0, 0.5, 3.0};
  // The filled methods' cells reach a step past the upper limits (the
  // walk's last cells), the line drawing's end on them.
  const struct {
    TRunMethod Method;
    double RHigh;
  } runs[] = {{TRunMethod::Layers, 3.5}, {TRunMethod::Sort, 3.5}, {TRunMethod::Depth, 3.5}, {TRunMethod::Lines, 3.0}};
  for (const auto& run : runs) {
    SCOPED_TRACE(static_cast<int>(run.Method));
    const TRunResult result = RunLevels(run.Method, {"r+2*s", 0, levels});
    ASSERT_EQ(result.Outcome.Kind, TOutcomeKind::Completed) << result.Outcome.Text;
    ASSERT_TRUE(result.Stats.Levels.has_value());
    EXPECT_EQ(*result.Stats.Levels, levels);
    ASSERT_EQ(Record.Primitives.empty(), false);

    std::vector<double> drawnLength(levels.size(), 0.0);
    for (const TPaintedPrimitive& line : Record.Primitives) {
      if (!IsLevelLine(line)) continue;
      const TScreen ends[2] = {{line.Points[0].x, line.Points[0].y}, {line.Points[1].x, line.Points[1].y}};
      // The level whose projected line the piece's first end is nearest.
      std::size_t nearest = 0;
      double best = 1e300;
      for (std::size_t k = 0; k < levels.size(); ++k) {
        const double distance = DistanceFromLine(ends[0], ScreenOf(View, PlanePoint(levels[k], 0)),
                                                 ScreenOf(View, PlanePoint(levels[k] - 2, 1)));
        if (distance < best) {
          best = distance;
          nearest = k;
        }
      }
      const TScreen a = ScreenOf(View, PlanePoint(levels[nearest], 0));
      const TScreen b = ScreenOf(View, PlanePoint(levels[nearest] - 2, 1));
      EXPECT_LT(DistanceFromLine(ends[0], a, b), 0.5);
      EXPECT_LT(DistanceFromLine(ends[1], a, b), 0.5);
      drawnLength[nearest] += std::hypot(ends[1].X - ends[0].X, ends[1].Y - ends[0].Y);
    }
    // The whole level line over the plane is drawn: from where it enters
    // the square of the cells to where it leaves it (r = L - 2 s).
    for (std::size_t k = 0; k < levels.size(); ++k) {
      const double level = levels[k];
      const double sLow = std::max(-3.0, (level - run.RHigh) / 2);
      const double sHigh = std::min(run.RHigh, (level + 3) / 2);
      const TScreen from = ScreenOf(View, PlanePoint(level - 2 * sLow, sLow));
      const TScreen to = ScreenOf(View, PlanePoint(level - 2 * sHigh, sHigh));
      EXPECT_NEAR(drawnLength[k], std::hypot(to.X - from.X, to.Y - from.Y), 1.0) << level;
    }
  }
}

TEST_F(TPlaneLevels, ACountSpreadsItsLevelsInsideTheRangeOverTheGrid) {
  // r + 2 s runs from -9 to 9 on the line drawing's grid, and to 10.5 on
  // the filled methods' cells; the ends themselves are no levels.
  const struct {
    TRunMethod Method;
    int Count;
    std::vector<double> Levels;
  } cases[] = {
      {TRunMethod::Lines, 5, {-6, -3, 0, 3, 6}},
      {TRunMethod::Sort, 2, {-2.5, 4}},
      {TRunMethod::Lines, 1, {0}},
  };
  for (const auto& c : cases) {
    const TRunResult result = RunLevels(c.Method, {"r+2*s", c.Count, {}});
    ASSERT_EQ(result.Outcome.Kind, TOutcomeKind::Completed) << result.Outcome.Text;
    ASSERT_TRUE(result.Stats.Levels.has_value());
    ASSERT_EQ(result.Stats.Levels->size(), c.Levels.size());
    for (std::size_t k = 0; k < c.Levels.size(); ++k) EXPECT_NEAR((*result.Stats.Levels)[k], c.Levels[k], 1e-12);
  }
  // A formula of one value has no levels, and draws nothing.
  const TRunResult flat = RunLevels(TRunMethod::Sort, {"1", 3, {}});
  ASSERT_EQ(flat.Outcome.Kind, TOutcomeKind::Completed);
  EXPECT_TRUE(flat.Stats.Levels->empty());
  EXPECT_FALSE(std::any_of(Record.Primitives.begin(), Record.Primitives.end(), IsLevelLine));
}

TEST_F(TPlaneLevels, AFailingLevelFormulaEndsTheRunNamingIt) {
  const struct {
    const char* Formula;
    const char* Text;
  } cases[] = {
      {"sqrt(s)", "Záporný argument odmocniny"},
      {"sin (s)", "Chybny vyraz"},
  };
  for (const auto& c : cases) {
    for (const TRunMethod method : {TRunMethod::Sort, TRunMethod::Lines}) {
      const TRunResult result = RunLevels(method, {c.Formula, 3, {}});
      EXPECT_EQ(result.Outcome.Kind, TOutcomeKind::Message);
      EXPECT_EQ(result.Outcome.Text, c.Text);
      EXPECT_EQ(result.Outcome.Formula, std::string("levels(r,s) = ") + c.Formula);
      EXPECT_FALSE(result.Stats.Completed);
      EXPECT_FALSE(result.Stats.Levels.has_value());
    }
  }
}

// The torus, whole, in 40 x 20 cells, seen from the panel's view: its near
// half hides much of its far half.
TSurfaceGrid TorusGrid() {
  TSurfaceGrid grid;
  grid.Rows = 41;
  grid.Columns = 21;
  for (int i = 0; i <= 40; ++i) {
    const double r = 2 * std::numbers::pi * i / 40;
    for (int j = 0; j <= 20; ++j) {
      const double s = 2 * std::numbers::pi * j / 20;
      grid.Points.push_back(
          {r, s, {std::sin(r) * (4 + 2 * std::cos(s)), std::cos(r) * (4 + 2 * std::cos(s)), 2 * std::sin(s)}, true});
    }
  }
  return grid;
}

double NearnessOf(const TDraw3D& view, TPoint3D p) {
  const TPoint3D n = view.Normal;
  const TPoint3D e = view.Eye;
  return -(n.x * e.x + n.y * e.y + n.z * e.z) / ((p.x - e.x) * n.x + (p.y - e.y) * n.y + (p.z - e.z) * n.z);
}

// The depth picture of the scene's triangles, each filled in a colour that
// is its number plus one (0 where none shows): which triangle every pixel
// sees.
std::vector<std::uint32_t> SeenTriangles(const TLineScene& scene, const TDraw3D& view) {
  TImage image;
  image.Resize(view.Image.Width(), view.Image.Height());
  for (std::int32_t y = 0; y < image.Height(); ++y) std::fill_n(image.ScanLine(y), 3 * image.Width(), 0);
  TDepthRaster raster(TDepthChoice::Nearest);
  raster.Start(image.Width(), image.Height());
  std::vector<TDepthCorner> corners(3 * scene.Triangles.size());
  std::vector<TDepthPrimitive> primitives(scene.Triangles.size());
  for (std::size_t t = 0; t < scene.Triangles.size(); ++t) {
    for (int k = 0; k < 3; ++k) {
      const TPoint3D p = scene.Points[static_cast<std::size_t>(scene.Triangles[t][static_cast<std::size_t>(k)])];
      bool valid = false;
      corners[3 * t + static_cast<std::size_t>(k)] = {view.FastPixel(p, valid), view.ScreenPosition(p),
                                                      NearnessOf(view, p)};
    }
    const auto id = static_cast<std::uint32_t>(t + 1);
    primitives[t] = {true, 0, 1, 2,
                     {static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 8),
                      static_cast<std::uint8_t>(id)}};
  }
  const auto group = [&](std::size_t t) { return TDepthGroup{&corners[3 * t], &primitives[t], 1, 0.0}; };
  for (std::size_t t = 0; t < scene.Triangles.size(); ++t) raster.Measure(group(t));
  for (std::size_t t = 0; t < scene.Triangles.size(); ++t) raster.Paint(group(t), image);
  std::vector<std::uint32_t> seen;
  for (std::int32_t y = 0; y < image.Height(); ++y)
    for (std::int32_t x = 0; x < image.Width(); ++x) {
      const std::uint8_t* pixel = image.ScanLine(y) + 3 * x;  // blue, green, red
      seen.push_back((std::uint32_t{pixel[2]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[0]);
    }
  return seen;
}

// The point of the edge from a to b whose image lies the share u along the
// edge's image: the projection divides by the depth, so the share in space
// is weighed by the nearness of the two ends.
TPoint3D PointAtImageShare(const TDraw3D& view, TPoint3D a, TPoint3D b, double u) {
  const double wa = NearnessOf(view, a);
  const double wb = NearnessOf(view, b);
  const double t = u * wb / ((1 - u) * wa + u * wb);
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// How far p lies from the plane of the triangle.
double DistanceFromPlane(const TLineScene& scene, const std::array<int, 3>& triangle, TPoint3D p) {
  const TPoint3D a = scene.Points[static_cast<std::size_t>(triangle[0])];
  const TPoint3D b = scene.Points[static_cast<std::size_t>(triangle[1])];
  const TPoint3D c = scene.Points[static_cast<std::size_t>(triangle[2])];
  const TPoint3D n = Cross(VecSub(b, a), VecSub(c, a));
  return std::fabs(n.x * (p.x - a.x) + n.y * (p.y - a.y) + n.z * (p.z - a.z)) / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
}

// Whether the eye sees the triangle nearly edge-on: there the surface folds
// away, and the sheets on either side of the fold come within the depth
// picture's tolerance of each other, which then decides by rank alone.
bool Grazing(const TLineScene& scene, const std::array<int, 3>& triangle, TPoint3D eye) {
  const TPoint3D a = scene.Points[static_cast<std::size_t>(triangle[0])];
  const TPoint3D b = scene.Points[static_cast<std::size_t>(triangle[1])];
  const TPoint3D c = scene.Points[static_cast<std::size_t>(triangle[2])];
  return std::fabs(CosAngle(VecSub(a, eye), Cross(VecSub(b, a), VecSub(c, a)))) < 0.25;
}

TEST(LevelLineVisibility, ThePiecesShownAreThoseTheDepthPictureOfTheSurfaceShows) {
  TDraw3D view;
  view.SetImageSize(500, 500);
  view.SetWindow(-7, 7, -6.5, 7.5);
  view.SetView(30, 25, 15);
  const TSurfaceGrid grid = TorusGrid();
  TLineScene scene = GridLineScene(grid, view.Eye);
  scene.Edges.clear();
  std::vector<double> heights;
  for (const TGridPoint& point : grid.Points) heights.push_back(point.Point.z);
  const int first = AddLevelPieces(scene, heights, EvenLevels(-2, 2, 9));
  ASSERT_EQ(first, 0);
  const std::vector<TLinePiece> visible = VisiblePieces(scene, view);
  const std::vector<std::uint32_t> seen = SeenTriangles(scene, view);

  // A sample of a level line is shown by the depth picture where the
  // triangle its pixel sees passes through it (it or a neighbour), and
  // hidden where that triangle lies elsewhere, nearer the eye. Samples
  // within two pixels of a piece's end, or of the outline, and those on a
  // triangle seen nearly edge-on, are left out: the depth picture rounds
  // there, or decides by rank.
  constexpr double OnPlane = 0.02;
  int agree = 0;
  int disagree = 0;
  int hiddenSamples = 0;
  for (std::size_t e = 0; e < scene.Edges.size(); ++e) {
    const TPoint3D a = scene.Points[static_cast<std::size_t>(scene.Edges[e][0])];
    const TPoint3D b = scene.Points[static_cast<std::size_t>(scene.Edges[e][1])];
    const TScreen sa = ScreenOf(view, a);
    const TScreen sb = ScreenOf(view, b);
    const double length = std::hypot(sb.X - sa.X, sb.Y - sa.Y);
    if (length < 6) continue;
    for (double u = 0.1; u < 0.95; u += 0.2) {
      const double x = sa.X + u * (sb.X - sa.X);
      const double y = sa.Y + u * (sb.Y - sa.Y);
      bool shown = false;
      bool nearEnd = false;
      for (const TLinePiece& piece : visible) {
        if (piece.Edge != static_cast<int>(e)) continue;
        const double from = std::hypot(piece.X0 - sa.X, piece.Y0 - sa.Y) / length;
        const double to = std::hypot(piece.X1 - sa.X, piece.Y1 - sa.Y) / length;
        shown = shown || (u > from && u < to);
        nearEnd = nearEnd || std::fabs(u - from) * length < 2 || std::fabs(u - to) * length < 2;
      }
      if (nearEnd) continue;
      const auto column = static_cast<std::int32_t>(std::lrint(x));
      const auto row = static_cast<std::int32_t>(std::lrint(y));
      bool outline = false;
      for (std::int32_t dy = -2; dy <= 2; ++dy)
        for (std::int32_t dx = -2; dx <= 2; ++dx)
          outline = outline || seen[static_cast<std::size_t>((row + dy) * 500 + column + dx)] == 0;
      if (outline) continue;
      const std::uint32_t triangle = seen[static_cast<std::size_t>(row * 500 + column)];
      const TPoint3D point = PointAtImageShare(view, a, b, u);
      if (Grazing(scene, scene.Triangles[triangle - 1], view.Eye)) continue;
      const bool onSeen = DistanceFromPlane(scene, scene.Triangles[triangle - 1], point) < OnPlane;
      (onSeen == shown ? agree : disagree) += 1;
      hiddenSamples += shown ? 0 : 1;
    }
  }
  EXPECT_GT(hiddenSamples, agree / 5) << "the far half hides much";
  EXPECT_LE(disagree, (agree + disagree) / 100) << agree << " agree";
}

// The point of the triangle's plane whose image is (x, y): weights of the
// corners' images, each weighed by the corner's nearness, as the
// projection divides by the depth.
TPoint3D PlanePointAt(const TDraw3D& view, const TLineScene& scene, const std::array<int, 3>& triangle, double x,
                      double y) {
  TPoint3D p[3];
  TScreen q[3];
  for (std::size_t k = 0; k < 3; ++k) {
    p[k] = scene.Points[static_cast<std::size_t>(triangle[k])];
    q[k] = ScreenOf(view, p[k]);
  }
  const double area = (q[1].X - q[0].X) * (q[2].Y - q[0].Y) - (q[2].X - q[0].X) * (q[1].Y - q[0].Y);
  double weight[3];
  double sum = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const TScreen& a = q[(k + 1) % 3];
    const TScreen& b = q[(k + 2) % 3];
    weight[k] = ((b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X)) / area / NearnessOf(view, p[k]);
    sum += weight[k];
  }
  TPoint3D point{0, 0, 0};
  for (std::size_t k = 0; k < 3; ++k) {
    point.x += weight[k] / sum * p[k].x;
    point.y += weight[k] / sum * p[k].y;
    point.z += weight[k] / sum * p[k].z;
  }
  return point;
}

class TTorusLevels : public TRunFixture {};

// The line drawing of the whole torus with level lines of its height: at
// the middle of every piece drawn, the surface that a depth picture of the
// same triangles shows stands at a level's height.
TEST_F(TTorusLevels, ThePiecesDrawnAreWhereTheDepthPictureShowsTheirLevel) {
  Texts.Surface.R2 = "6.28";
  Texts.Surface.S1 = "0";
  Texts.Surface.S2 = "6.28";
  TPaintRecord record;
  View.Record = &record;
  TRunRequest request = Request(TRunMethod::Lines);
  request.Levels = TLevelRequest{"2*sin(s)", 9, {}};
  const TRunResult result = Renderer.Run(request);
  ASSERT_EQ(result.Outcome.Kind, TOutcomeKind::Completed) << result.Outcome.Text;
  const std::vector<double> levels = *result.Stats.Levels;
  ASSERT_EQ(levels.size(), 9U);

  // The grid the run drew, as EvaluateGrid lays it.
  TSurfaceGrid grid;
  grid.Rows = 41;
  grid.Columns = 21;
  for (int i = 0; i <= 40; ++i) {
    const double r = GridValue(0, 6.28, 6.28 / 40, i, 40);
    for (int j = 0; j <= 20; ++j) {
      const double s = GridValue(0, 6.28, 6.28 / 20, j, 20);
      grid.Points.push_back(
          {r, s, {std::sin(r) * (4 + 2 * std::cos(s)), std::cos(r) * (4 + 2 * std::cos(s)), 2 * std::sin(s)}, true});
    }
  }
  const TLineScene scene = GridLineScene(grid, View.Eye);
  const std::vector<std::uint32_t> seen = SeenTriangles(scene, View);
  int atLevel = 0;
  int elsewhere = 0;
  for (const TPaintedPrimitive& line : record.Primitives) {
    if (!IsLevelLine(line)) continue;
    const double x = (line.Points[0].x + line.Points[1].x) / 2;
    const double y = (line.Points[0].y + line.Points[1].y) / 2;
    const auto column = static_cast<std::int32_t>(std::lrint(x));
    const auto row = static_cast<std::int32_t>(std::lrint(y));
    // The depth picture rounds at the outline and decides by rank where
    // the surface folds away.
    bool outline = false;
    for (std::int32_t dy = -2; dy <= 2; ++dy)
      for (std::int32_t dx = -2; dx <= 2; ++dx)
        outline = outline || seen[static_cast<std::size_t>((row + dy) * 500 + column + dx)] == 0;
    if (outline) continue;
    const std::array<int, 3>& triangle = scene.Triangles[seen[static_cast<std::size_t>(row * 500 + column)] - 1];
    if (Grazing(scene, triangle, View.Eye)) continue;
    const double z = PlanePointAt(View, scene, triangle, x, y).z;
    double nearest = 1e300;
    for (const double level : levels) nearest = std::min(nearest, std::fabs(z - level));
    (nearest < 0.02 ? atLevel : elsewhere) += 1;
  }
  // A few short pieces along the inner rim, where sheets meet within the
  // depth picture's tolerance, show another sheet there; a drawing that
  // hid nothing would show the far half's pieces, twice as many as these.
  EXPECT_GT(atLevel, 300);
  EXPECT_LE(elsewhere, atLevel / 40) << atLevel << " at their level";
}

}  // namespace
