// SPDX-License-Identifier: GPL-3.0-or-later
// The depth raster covers exactly the pixels the image's primitives paint,
// and chooses among groups by depth, the same whatever their order.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/DepthRaster.h"
#include "graphics/Draw3D.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

constexpr TColour Paint{200, 100, 50};
constexpr TColour Ink{10, 20, 30};
constexpr TColour Other{30, 160, 90};
constexpr std::int32_t Size = 500;

TDepthCorner Corner(TPixelPoint pixel, double nearness = 1.0) {
  return {pixel, {static_cast<float>(pixel.x), static_cast<float>(pixel.y)}, nearness};
}

// A blank picture, and the raster over it.
struct TDepthPicture {
  explicit TDepthPicture(TDepthChoice choice) : Raster(choice) {
    View.SetImageSize(Size, Size);
    Clear();
  }
  void Clear() {
    View.ClearImage(BackgroundColour);
    Raster.Start(Size, Size);
  }
  // Both passes over the groups, in the order given.
  void Make(const std::vector<TDepthGroup>& groups) {
    for (const TDepthGroup& group : groups) Raster.Measure(group);
    for (const TDepthGroup& group : groups) Raster.Paint(group, View.Image);
  }
  TPixelSet Changed() const { return ChangedPixels(View.Image, BackgroundColour); }

  TDraw3D View;
  TDepthRaster Raster;
};

TPixelSet Painted(const TDraw3D& view) { return ChangedPixels(view.Image, BackgroundColour); }

bool SamePicture(const TImage& a, const TImage& b) {
  const std::size_t bytes = a.BytesPerLine() * static_cast<std::size_t>(a.Height());
  return a.Width() == b.Width() && a.Height() == b.Height() && std::memcmp(a.Bits(), b.Bits(), bytes) == 0;
}

// Triangles and lines the raster has rules for: thin and wide, collinear
// corners, a single pixel, corners on the image's edges and beyond them.
const TPixelPoint Triangles[][3] = {
    {{10, 10}, {20, 10}, {10, 20}},   {{100, 50}, {400, 60}, {250, 450}}, {{5, 5}, {6, 200}, {7, 400}},
    {{0, 0}, {499, 0}, {0, 499}},     {{499, 499}, {0, 499}, {499, 0}},   {{30, 30}, {30, 30}, {30, 30}},
    {{40, 40}, {80, 80}, {120, 120}}, {{10, 10}, {500, 20}, {30, 40}},    {{10, -1}, {20, 20}, {30, 40}},
    {{200, 10}, {201, 480}, {199, 250}}, {{10, 300}, {490, 301}, {250, 302}},
};
const TPixelPoint Lines[][2] = {
    {{10, 10}, {300, 20}}, {{300, 20}, {10, 10}}, {{5, 400}, {6, 10}}, {{0, 0}, {499, 499}},
    {{499, 0}, {0, 499}},  {{50, 50}, {50, 50}},  {{10, 10}, {500, 10}}, {{-1, 3}, {40, 40}},
    {{20, 20}, {23, 24}},  {{100, 7}, {104, 7}},
};

// The random ones come from a fixed seed, so a failure repeats.
template <std::size_t Corners>
std::vector<std::array<TPixelPoint, Corners>> RandomShapes(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int32_t> coordinate(-5, Size + 4);
  std::vector<std::array<TPixelPoint, Corners>> shapes;
  for (int i = 0; i < count; ++i) {
    std::array<TPixelPoint, Corners> shape;
    for (TPixelPoint& corner : shape) corner = {coordinate(random), coordinate(random)};
    shapes.push_back(shape);
  }
  return shapes;
}

// Painted alone on a blank picture, a primitive of a group covers the
// pixels FillTriangle or DrawLine paints, dropped whole where they drop it.
TEST(DepthRaster, CoversThePixelsThePrimitivesPaint) {
  std::vector<std::array<TPixelPoint, 3>> triangles = RandomShapes<3>(150, 20261217);
  for (const auto& t : Triangles) triangles.push_back({t[0], t[1], t[2]});
  std::vector<std::array<TPixelPoint, 2>> lines = RandomShapes<2>(150, 1217);
  for (const auto& l : Lines) lines.push_back({l[0], l[1]});

  TDraw3D painter;
  painter.SetImageSize(Size, Size);
  for (const TDepthChoice choice : {TDepthChoice::Nearest, TDepthChoice::Painter}) {
    TDepthPicture depth(choice);
    for (const auto& [a, b, c] : triangles) {
      SCOPED_TRACE(testing::Message() << "(" << a.x << ", " << a.y << ") (" << b.x << ", " << b.y << ") (" << c.x
                                      << ", " << c.y << ")");
      painter.ClearImage(BackgroundColour);
      painter.FillTriangle(a, b, c, Paint);
      // Corners at different depths, so that the plane is no constant.
      const TDepthCorner corners[3] = {Corner(a, 0.9), Corner(b, 1.1), Corner(c, 1.3)};
      const TDepthPrimitive triangle{true, 0, 1, 2, Paint};
      depth.Clear();
      depth.Make({{corners, &triangle, 1, 0.0}});
      ASSERT_TRUE(SamePicture(depth.View.Image, painter.Image));
    }
    for (const auto& [p, q] : lines) {
      SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ") (" << q.x << ", " << q.y << ")");
      painter.ClearImage(BackgroundColour);
      painter.DrawLine(p, q, Ink);
      const TDepthCorner corners[2] = {Corner(p, 0.8), Corner(q, 1.2)};
      const TDepthPrimitive line{false, 0, 1, 0, Ink};
      depth.Clear();
      depth.Make({{corners, &line, 1, 0.0}});
      ASSERT_TRUE(SamePicture(depth.View.Image, painter.Image));
    }
  }
}

// Within a group each primitive covers the ones before it, as painting
// them in order does: a fill covers an earlier line, a later line the fill.
TEST(DepthRaster, AGroupShowsWhatPaintingItsPrimitivesInOrderLeaves) {
  const TDepthCorner corners[4] = {Corner({100, 100}), Corner({300, 120}), Corner({280, 330}), Corner({90, 310})};
  const TDepthPrimitive primitives[] = {
      {true, 0, 1, 2, Paint}, {false, 0, 1, 0, Ink}, {false, 1, 2, 0, Ink},
      {true, 2, 3, 0, Other}, {false, 2, 3, 0, Ink}, {false, 0, 2, 0, Ink},
  };
  TDraw3D painter;
  painter.SetImageSize(Size, Size);
  painter.ClearImage(BackgroundColour);
  for (const TDepthPrimitive& primitive : primitives) {
    if (primitive.Triangle)
      painter.FillTriangle(corners[primitive.A].Pixel, corners[primitive.B].Pixel, corners[primitive.C].Pixel,
                           primitive.Colour);
    else
      painter.DrawLine(corners[primitive.A].Pixel, corners[primitive.B].Pixel, primitive.Colour);
  }
  TDepthPicture depth(TDepthChoice::Nearest);
  depth.Make({{corners, primitives, 6, 0.0}});
  EXPECT_EQ(depth.Changed(), Painted(painter));
}

// Two squares over the same pixels that cut each other along the column
// 250: one at a constant nearness, the other nearer to the right. Each
// shows where it is the nearer one, whichever comes first and whatever
// their ranks; a painter shows the one of the smaller rank all over.
TEST(DepthRaster, ThePixelsShowTheNearerOfTwoSurfacesThatCut) {
  const TDepthCorner flat[4] = {Corner({100, 100}, 1.0), Corner({400, 100}, 1.0), Corner({400, 400}, 1.0),
                                Corner({100, 400}, 1.0)};
  const TDepthCorner tilted[4] = {Corner({100, 100}, 0.5), Corner({400, 100}, 1.5), Corner({400, 400}, 1.5),
                                  Corner({100, 400}, 0.5)};
  const TDepthPrimitive flatFill[2] = {{true, 0, 1, 2, Paint}, {true, 2, 3, 0, Paint}};
  const TDepthPrimitive tiltedFill[2] = {{true, 0, 1, 2, Other}, {true, 2, 3, 0, Other}};
  std::vector<std::uint8_t> firstPicture;
  for (const double flatRank : {1.0, 2.0}) {
    const TDepthGroup flatGroup{flat, flatFill, 2, flatRank};
    const TDepthGroup tiltedGroup{tilted, tiltedFill, 2, 1.5};
    for (const bool flatFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "rank " << flatRank << (flatFirst ? ", flat first" : ", tilted first"));
      TDepthPicture depth(TDepthChoice::Nearest);
      depth.Make(flatFirst ? std::vector{flatGroup, tiltedGroup} : std::vector{tiltedGroup, flatGroup});
      for (const std::int32_t y : {110, 250, 390}) {
        EXPECT_EQ(PixelColour(depth.View.Image, 150, y), Paint);
        EXPECT_EQ(PixelColour(depth.View.Image, 240, y), Paint);
        EXPECT_EQ(PixelColour(depth.View.Image, 260, y), Other);
        EXPECT_EQ(PixelColour(depth.View.Image, 390, y), Other);
      }
      // Within a step or two of the cut, the surfaces count as one point
      // and the rank decides.
      const TColour atCut = flatRank < 1.5 ? Paint : Other;
      EXPECT_EQ(PixelColour(depth.View.Image, 250, 250), atCut);
      const std::vector<std::uint8_t> bytes(depth.View.Image.Bits(),
                                            depth.View.Image.Bits() + depth.View.Image.BytesPerLine() * Size);
      if (flatFirst) firstPicture = bytes;
      else EXPECT_TRUE(bytes == firstPicture) << "the order of the groups changed the picture";

      TDepthPicture painter(TDepthChoice::Painter);
      painter.Make(flatFirst ? std::vector{flatGroup, tiltedGroup} : std::vector{tiltedGroup, flatGroup});
      EXPECT_EQ(PixelColour(painter.View.Image, 150, 250), atCut);
      EXPECT_EQ(PixelColour(painter.View.Image, 390, 250), atCut);
    }
  }
}

// Groups at the same depth: the smaller rank shows, and between equal
// ranks the smaller colour value, in either order.
TEST(DepthRaster, TiesGoToTheSmallerRankThenTheSmallerColour) {
  const TDepthCorner corners[3] = {Corner({10, 10}), Corner({60, 10}), Corner({10, 60})};
  struct TCase {
    double RankA;
    double RankB;
    TColour Shown;
  };
  const TCase cases[] = {{1.0, 2.0, Paint}, {2.0, 1.0, Other}, {1.0, 1.0, Other}};
  const TDepthPrimitive a{true, 0, 1, 2, Paint};
  const TDepthPrimitive b{true, 0, 1, 2, Other};
  for (const TCase& c : cases) {
    for (const bool aFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.RankA << " " << c.RankB << " " << aFirst);
      const TDepthGroup groupA{corners, &a, 1, c.RankA};
      const TDepthGroup groupB{corners, &b, 1, c.RankB};
      TDepthPicture depth(TDepthChoice::Nearest);
      depth.Make(aFirst ? std::vector{groupA, groupB} : std::vector{groupB, groupA});
      EXPECT_EQ(PixelColour(depth.View.Image, 20, 20), c.Shown);
    }
  }
}

}  // namespace
