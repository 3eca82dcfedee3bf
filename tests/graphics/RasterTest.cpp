// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "graphics/Draw3D.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

// Both colours differ from the background, so every pixel they touch is reported as changed.
constexpr TColour Ink{10, 20, 30};
constexpr TColour Paint{200, 100, 50};

class TRasterTest : public testing::Test {
protected:
  void SetUp() override { Reset(500, 500); }

  // Resizing and then clearing to the background makes Changed() report only what the test itself
  // drew.
  void Reset(std::int32_t width, std::int32_t height) {
    View.SetImageSize(width, height);
    View.ClearImage(BackgroundColour);
  }

  TPixelSet Changed() const { return ChangedPixels(View.Image, BackgroundColour); }

  TDraw3D View;
};

TEST_F(TRasterTest, ClearImageStoresBlueGreenRed) {
  Reset(7, 3);  // 21 bytes of pixels a row, padded to 24
  for (std::int32_t y = 0; y < 3; ++y) {
    const std::uint8_t* row = View.Image.ScanLine(y);
    for (std::int32_t x = 0; x < 7; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      // Bytes are stored blue, green, red, so the background's blue byte 230 comes first, then 255
      // for green and for red.
      EXPECT_EQ(row[3 * x], 230);
      EXPECT_EQ(row[3 * x + 1], 255);
      EXPECT_EQ(row[3 * x + 2], 255);
    }
  }
}

TEST_F(TRasterTest, SetImageSizeGivesAWhiteImageOfThatSize) {
  View.SetImageSize(31, 17);
  EXPECT_EQ(View.Image.Width(), 31);
  EXPECT_EQ(View.Image.Height(), 17);
  // SetImageSize alone, with no clear, must leave every pixel white.
  EXPECT_TRUE(ChangedPixels(View.Image, TColour{255, 255, 255}).empty());
}

struct TLineCase {
  TPixelPoint P;
  TPixelPoint Q;
  std::vector<std::pair<std::int32_t, std::int32_t>> Pixels;
};

// Line (0, 0) to (499, 0) covers the whole top row of the 500-wide image.
std::vector<std::pair<std::int32_t, std::int32_t>> TopRow() {
  std::vector<std::pair<std::int32_t, std::int32_t>> row;
  for (std::int32_t x = 0; x < 500; ++x) row.emplace_back(x, 0);
  return row;
}

TEST_F(TRasterTest, DrawLineWritesTheSamePixelsFromEitherEnd) {
  // The left end decides on ties. From (0, 1) to (2, 0) the middle pixel stays at y = 1, while
  // from (0, 0) to (2, 1) it stays at y = 0.
  const TLineCase cases[] = {
      {{0, 0}, {2, 1}, {{0, 0}, {1, 0}, {2, 1}}},
      {{0, 1}, {2, 0}, {{0, 1}, {1, 1}, {2, 0}}},
      {{0, 0}, {1, 2}, {{0, 0}, {0, 1}, {1, 2}}},
      {{10, 10}, {13, 7}, {{10, 10}, {11, 9}, {12, 8}, {13, 7}}},
      {{7, 7}, {7, 7}, {{7, 7}}},
      {{4, 2}, {4, 5}, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}},
      {{3, 3}, {6, 6}, {{3, 3}, {4, 4}, {5, 5}, {6, 6}}},
      {{0, 0}, {499, 0}, TopRow()},
      {{499, 499}, {499, 499}, {{499, 499}}},
      // Exact halves stay on the left end's side: k*m/M = 1/2 and 3/2.
      {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {{0, 4}, {4, 2}, {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 2}}},
      {{20, 20}, {22, 24}, {{20, 20}, {20, 21}, {21, 22}, {21, 23}, {22, 24}}},
      {{20, 24}, {22, 20}, {{20, 24}, {20, 23}, {21, 22}, {21, 21}, {22, 20}}},
  };
  for (const TLineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.P.x << ", " << c.P.y << ") to (" << c.Q.x << ", "
                                    << c.Q.y << ")");
    TPixelSet expected;
    for (const auto& at : c.Pixels) expected[at] = Ink;
    // Each case is drawn from both ends on a fresh clear, so any dependence on direction shows up
    // as a different pixel set.
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(reversed ? "drawn from Q" : "drawn from P");
      View.ClearImage(BackgroundColour);
      if (reversed)
        View.DrawLine(c.Q, c.P, Ink);
      else
        View.DrawLine(c.P, c.Q, Ink);
      EXPECT_EQ(Changed(), expected);
    }
  }
}

TEST_F(TRasterTest, DrawLineWithAnEndOutsideTheImageWritesNothing) {
  const std::pair<TPixelPoint, TPixelPoint> lines[] = {
      {{0, 0}, {500, 0}},   {{-1, 10}, {10, 10}}, {{10, 10}, {10, 500}},
      {{10, -1}, {10, 10}}, {{250, 250}, {-3, 600}}, {{-5, -5}, {-5, -5}},
  };
  for (const auto& [p, q] : lines) {
    SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y
                                    << ")");
    // One end outside drops the whole line in either direction, and that includes a one-pixel line
    // outside the image.
    View.DrawLine(p, q, Ink);
    View.DrawLine(q, p, Ink);
    EXPECT_TRUE(Changed().empty());
  }
}

// The nearest integer to k*m/M with an exact half rounded down.
std::int32_t NearestHalfDown(std::int32_t k, std::int32_t m, std::int32_t major) {
  // Integer division of 2km + M − 1 by 2M rounds k·m/M to the nearest integer, with halves going
  // down. With k = 3, m = 2, M = 4 it gives 15 / 8 = 1 for the exact value 1.5, and with k = 1 it
  // gives 7 / 8 = 0 for 0.5. It needs non-negative k and m, and 2·k·m must fit in int32.
  return (2 * k * m + major - 1) / (2 * major);
}

// The pixel set of a segment as its defining property states it: one pixel
// for each step along the longer axis, counted from the left end, and the
// other coordinate the nearest to the ideal line.
std::set<std::pair<std::int32_t, std::int32_t>> IdealLine(TPixelPoint p, TPixelPoint q) {
  // Swapping makes p the left end. A vertical segment is not swapped, so it is counted from p.
  if (q.x < p.x) std::swap(p, q);
  const std::int32_t dx = q.x - p.x;
  const std::int32_t dy = q.y - p.y;
  const std::int32_t stepY = dy < 0 ? -1 : 1;
  // The longer axis gives one pixel per step. The shorter one is rounded from k·minor/major.
  const std::int32_t major = std::max(dx, std::abs(dy));
  const std::int32_t minor = std::min(dx, std::abs(dy));
  std::set<std::pair<std::int32_t, std::int32_t>> pixels;
  for (std::int32_t k = 0; k <= major; ++k) {
    // When both ends are the same pixel, major is 0; the division in NearestHalfDown is skipped
    // and the single pixel is p.
    const std::int32_t along = major == 0 ? 0 : k;
    const std::int32_t across = major == 0 ? 0 : NearestHalfDown(k, minor, major);
    // For lines flatter than 45 degrees x steps and y is rounded, and otherwise the roles swap.
    // stepY carries the sign of dy either way.
    if (dx >= std::abs(dy))
      pixels.emplace(p.x + along, p.y + stepY * across);
    else
      pixels.emplace(p.x + across, p.y + stepY * along);
  }
  return pixels;
}

std::set<std::pair<std::int32_t, std::int32_t>> Positions(const TPixelSet& pixels) {
  std::set<std::pair<std::int32_t, std::int32_t>> positions;
  for (const auto& [at, colour] : pixels) positions.insert(at);
  return positions;
}

TEST_F(TRasterTest, RandomLinesAreTheIdealPixelSetFromEitherEnd) {
  Reset(48, 40);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::int32_t> column(0, 47);
  std::uniform_int_distribution<std::int32_t> row(0, 39);
  for (int i = 0; i < 1500; ++i) {
    const TPixelPoint p{column(random), row(random)};
    const TPixelPoint q{column(random), row(random)};
    SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y
                                    << ")");
    View.ClearImage(BackgroundColour);
    View.DrawLine(p, q, Ink);
    const auto forward = Positions(Changed());
    View.ClearImage(BackgroundColour);
    View.DrawLine(q, p, Ink);
    const auto backward = Positions(Changed());

    // The size check catches duplicate or missing pixels, since a correct line has exactly
    // max(|dx|, |dy|) + 1 of them.
    const auto size = static_cast<std::size_t>(std::max(std::abs(q.x - p.x), std::abs(q.y - p.y))) + 1;
    EXPECT_EQ(forward.size(), size);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(forward, IdealLine(p, q));
    // The loop stops at the first failing line, so one bad case does not produce 1500 reports.
    if (HasFailure()) break;
  }
}

// Both ends of the span are included.
TPixelSet RowSpan(std::int32_t y, std::int32_t from, std::int32_t to, TColour colour) {
  TPixelSet span;
  for (std::int32_t x = from; x <= to; ++x) span[{x, y}] = colour;
  return span;
}

// Corners all on row 7 fill from the smallest x, 3, to the largest, 9, whatever order they are
// given in.
TEST_F(TRasterTest, FillTriangleOfCollinearCornersFillsTheirSpan) {
  View.FillTriangle({5, 7}, {9, 7}, {3, 7}, Paint);
  EXPECT_EQ(Changed(), RowSpan(7, 3, 9, Paint));
}

TEST_F(TRasterTest, FillTriangleFillsEachRowBetweenItsOutermostEdges) {
  View.FillTriangle({10, 10}, {20, 10}, {10, 20}, Paint);
  // The hypotenuse is the diagonal x + y = 30, so row y spans 10 ... 30 - y.
  TPixelSet expected;
  for (std::int32_t y = 10; y <= 20; ++y) expected.merge(RowSpan(y, 10, 30 - y, Paint));
  EXPECT_EQ(Changed(), expected);
}

TEST_F(TRasterTest, FillTriangleTakesAnEarlierMarkerPixelForOutline) {
  // Pixel (19, 15) gets 254 in all three bytes before the fill.
  std::uint8_t* pixel = View.Image.ScanLine(15) + 19 * 3;
  pixel[0] = pixel[1] = pixel[2] = 254;
  View.FillTriangle({10, 10}, {20, 10}, {10, 20}, Paint);
  const TPixelSet changed = Changed();
  // Without that pixel, row 15 would span 10 to 30 − 15 = 15. With it, the fill treats it as
  // outline and paints through x = 19.
  for (std::int32_t x = 10; x <= 19; ++x) {
    SCOPED_TRACE(x);
    ASSERT_TRUE(changed.contains({x, 15}));
    EXPECT_EQ(changed.at({x, 15}), Paint);
  }
  // Nothing is painted past the pre-set pixel or left of the triangle's edge at x = 10.
  EXPECT_FALSE(changed.contains({20, 15}));
  EXPECT_FALSE(changed.contains({9, 15}));
}

// Each triangle has a corner one pixel outside the image or at −1, so the whole fill is dropped.
TEST_F(TRasterTest, FillTriangleReachingOutsideTheImageChangesNothing) {
  const TPixelPoint corners[][3] = {
      {{10, 10}, {500, 20}, {30, 40}}, {{10, 10}, {20, 20}, {-1, 40}},
      {{10, 10}, {20, 500}, {30, 40}}, {{10, -1}, {20, 20}, {30, 40}},
      {{499, 499}, {0, 0}, {499, 500}},
  };
  for (const auto& [a, b, c] : corners) {
    SCOPED_TRACE(testing::Message() << "(" << a.x << ", " << a.y << ") (" << b.x << ", " << b.y
                                    << ") (" << c.x << ", " << c.y << ")");
    View.FillTriangle(a, b, c, Paint);
    EXPECT_TRUE(Changed().empty());
  }
}

TEST_F(TRasterTest, FillTriangleLeavesNoMarkerPixelBehind) {
  Reset(40, 30);
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> column(0, 39);
  std::uniform_int_distribution<std::int32_t> row(0, 29);
  for (int i = 0; i < 300; ++i) {
    const TPixelPoint a{column(random), row(random)};
    const TPixelPoint b{column(random), row(random)};
    const TPixelPoint c{column(random), row(random)};
    View.FillTriangle(a, b, c, i % 2 == 0 ? Paint : Ink);
    // Fills overlap on one image without clearing, and after each one no pixel may keep
    // MarkerColour.
    for (const auto& [at, colour] : Changed()) ASSERT_FALSE(colour == MarkerColour);
  }
}

// Two triangles on either side of a common edge must close it: a gap there
// would show the background through the surface.
TEST_F(TRasterTest, TrianglesSharingAnEdgeLeaveNoGapOnIt) {
  // edgeView only supplies the pixels of line a–b, on its own cleared image of the same size.
  Reset(40, 30);
  TDraw3D edgeView;
  edgeView.SetImageSize(40, 30);
  std::mt19937 random(99);
  std::uniform_int_distribution<std::int32_t> column(0, 39);
  std::uniform_int_distribution<std::int32_t> row(0, 29);
  for (int i = 0; i < 1000; ++i) {
    const TPixelPoint a{column(random), row(random)};
    const TPixelPoint b{column(random), row(random)};
    const TPixelPoint c{column(random), row(random)};
    const TPixelPoint d{column(random), row(random)};
    SCOPED_TRACE(testing::Message() << "edge (" << a.x << ", " << a.y << ") (" << b.x << ", " << b.y
                                    << "), apexes (" << c.x << ", " << c.y << ") (" << d.x << ", "
                                    << d.y << ")");
    View.ClearImage(BackgroundColour);
    View.FillTriangle(a, b, c, Paint);
    // The second triangle names the shared edge as b–a, so the fill must cover it whichever way
    // round its ends are given.
    View.FillTriangle(b, a, d, Ink);
    edgeView.ClearImage(BackgroundColour);
    edgeView.DrawLine(a, b, EdgeColour);
    // Every pixel of the line a–b must be painted by one of the two triangles in View.
    for (const auto& [at, colour] : ChangedPixels(edgeView.Image, BackgroundColour))
      ASSERT_FALSE(PixelColour(View.Image, at.first, at.second) == BackgroundColour);
  }
}

// Four triangles from the image corners to any inner point cover the image.
TEST_F(TRasterTest, TrianglesFanningFromTheCornersCoverEveryPixel) {
  Reset(40, 30);
  const TPixelPoint corners[] = {{0, 0}, {39, 0}, {39, 29}, {0, 29}};
  std::mt19937 random(5);
  std::uniform_int_distribution<std::int32_t> column(0, 39);
  std::uniform_int_distribution<std::int32_t> row(0, 29);
  for (int i = 0; i < 300; ++i) {
    const TPixelPoint centre{column(random), row(random)};
    SCOPED_TRACE(testing::Message() << "centre (" << centre.x << ", " << centre.y << ")");
    View.ClearImage(BackgroundColour);
    // The centre may lie on the image border or at a corner, giving flat triangles. Each fan is
    // drawn on a fresh clear.
    for (int k = 0; k < 4; ++k) View.FillTriangle(corners[k], corners[(k + 1) % 4], centre, Paint);
    // All 40 × 30 = 1200 pixels must change, so no gap may stay along any of the four inner edges.
    ASSERT_EQ(Changed().size(), std::size_t{40 * 30});
  }
}

}  // namespace
