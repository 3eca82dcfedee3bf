// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "graphics/Vector.h"
#include "render/Light.h"
#include "RunFixture.h"

namespace {

// A normal, not necessarily of unit length, and the colour LitColour should give it under a light
// along z.
struct TLitCase {
  const char* Name;
  TPoint3D Normal;
  TColour Lit;
};

TEST(Light, ScalesTheColourByTheAmbientShareAndTheCosine) {
  const TPoint3D light{0, 0, 1};
  // FrontColour (255, 188, 112) times 0.35 + 0.65 cos, rounded.
  const TLitCase cases[] = {
      {"facing the light", {0, 0, 2}, {255, 188, 112}},
      {"at right angles", {3, 0, 0}, {89, 66, 39}},
      {"turned away", {0, 0, -1}, {89, 66, 39}},
      {"at 60 degrees", {std::sqrt(3.0), 0, 1}, {172, 127, 76}},
      {"no normal at all", {0, 0, 0}, {89, 66, 39}},
  };
  for (const TLitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // At 60 degrees the normal (√3, 0, 1) has length 2, so its cosine with the light is 0.5 and
    // the factor is 0.35 + 0.325 = 0.675, giving 255·0.675 = 172.1 → 172, 188·0.675 = 126.9 → 127
    // and 112·0.675 = 75.6 → 76. Turned away or with a zero normal, only the ambient share 0.35
    // remains: 89, 66, 39.
    const TColour lit = LitColour(FrontColour, c.Normal, light);
    EXPECT_EQ(std::tie(lit.Red, lit.Green, lit.Blue), std::tie(c.Lit.Red, c.Lit.Green, c.Lit.Blue));
  }
}

class TLitRun : public TRunFixture {};

TEST_F(TLitRun, TheLightComesFromOverTheViewersLeftShoulder) {
  View.SetView(30, 25, 15);
  const TPoint3D light = LightDirection(View);
  EXPECT_NEAR(std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z), 1.0, 1e-12);
  // Towards the eye, up in the picture and to its left.
  EXPECT_GT(Dot(light, View.Normal), 0);
  // Columns 1 and 0 of Proj are read as the directions in space of picture up and picture right.
  const TPoint3D up{View.Proj[0][1], View.Proj[1][1], View.Proj[2][1]};
  const TPoint3D right{View.Proj[0][0], View.Proj[1][0], View.Proj[2][0]};
  EXPECT_GT(Dot(light, up), 0);
  EXPECT_LT(Dot(light, right), 0);
}

// Every pixel of a lit picture is the background, an edge, or the front or
// back colour scaled by one factor from the ambient share to 1.
bool IsLitFacetColour(const std::uint8_t* pixel) {
  for (const TColour base : {FrontColour, BackColour}) {
    bool fits = true;
    // The factor that the largest channel gives, within its rounding.
    const double factor = base.Red >= base.Blue ? pixel[2] / static_cast<double>(base.Red) : pixel[0] / static_cast<double>(base.Blue);
    for (const auto& [channel, value] : {std::pair{base.Red, pixel[2]}, std::pair{base.Green, pixel[1]},
                                         std::pair{base.Blue, pixel[0]}})
      fits = fits && std::fabs(channel * factor - value) <= 1.0;
    // The factor must lie between the ambient share, less a rounding allowance, and full
    // brightness.
    if (fits && factor >= AmbientShare - 0.01 && factor <= 1.0) return true;
  }
  return false;
}

TEST_F(TLitRun, BothMethodsShadeTheFacetsAndLeaveTheFlatPicturesAsTheyWere) {
  for (const bool sort : {true, false}) {
    SCOPED_TRACE(sort ? "Sort" : "Layers");
    // The unlit run's picture is kept so that the lit run's pixels can be counted against it.
    Light = false;
    ASSERT_EQ(sort ? RunSort() : RunLayers(), "");
    const TImage flat = View.Image;
    Light = true;
    ASSERT_EQ(sort ? RunSort() : RunLayers(), "");
    std::set<std::tuple<int, int, int>> colours;
    long unlike = 0;
    long changed = 0;
    for (int y = 0; y < View.Image.Height(); ++y) {
      for (int x = 0; x < View.Image.Width(); ++x) {
        const std::uint8_t* pixel = View.Image.ScanLine(y) + 3 * x;
        const std::uint8_t* before = flat.ScanLine(y) + 3 * x;
        if (!std::equal(pixel, pixel + 3, before)) ++changed;
        const bool background = pixel[0] == BackgroundColour.Blue && pixel[1] == BackgroundColour.Green &&
                                pixel[2] == BackgroundColour.Red;
        // Pure black pixels count as edges and are left out, as the background is.
        const bool edge = pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
        if (background || edge) continue;
        colours.insert({pixel[0], pixel[1], pixel[2]});
        if (!IsLitFacetColour(pixel)) ++unlike;
      }
    }
    EXPECT_EQ(unlike, 0);
    // Shades rather than two flat colours.
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(changed, 10000);
  }
}

}  // namespace
