// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graphics/VisiblePart.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

constexpr TColour Ink{10, 20, 30};
constexpr TColour Paint{200, 100, 50};
constexpr TColour Other{40, 160, 90};

// What a shape covers, worked out apart from the painting: the distance of
// a page point to the triangle (zero inside, by the signs of its sides) or
// to the line's rectangle (its frame along the segment), against half a
// unit. Positions are recorded ones; the page point of p is p + 0.5.
struct TPage {
  double x = 0.0;
  double y = 0.0;
};

TPage PageOf(TScreenPoint p) { return {static_cast<double>(p.x) + 0.5, static_cast<double>(p.y) + 0.5}; }

double SegmentDistance(TPage p, TPage a, TPage b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double Side(TPage p, TPage a, TPage b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

bool Covers(const TPaintedPrimitive& primitive, TPage p) {
  const TPage a = PageOf(primitive.Points[0]);
  const TPage b = PageOf(primitive.Points[1]);
  if (primitive.Kind == TPaintedPrimitive::TKind::Line) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = length == 0 ? 1 : (b.x - a.x) / length;
    const double uy = length == 0 ? 0 : (b.y - a.y) / length;
    const double along = (p.x - a.x) * ux + (p.y - a.y) * uy;
    const double across = -(p.x - a.x) * uy + (p.y - a.y) * ux;
    return along >= -0.5 && along <= length + 0.5 && std::fabs(across) <= 0.5;
  }
  const TPage c = PageOf(primitive.Points[2]);
  const double s1 = Side(p, a, b);
  const double s2 = Side(p, b, c);
  const double s3 = Side(p, c, a);
  const bool inside = Side(c, a, b) != 0 && ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0));
  return inside || std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)}) <= 0.5;
}

// The owner of every sample by trying every primitive at every sample,
// the last that covers it winning.
std::vector<std::uint32_t> OwnersByEverySample(const TPaintRecord& record) {
  const auto columns = static_cast<std::size_t>(record.Width * CoverageSamples);
  const auto rows = static_cast<std::size_t>(record.Height * CoverageSamples);
  std::vector<std::uint32_t> owners(columns * rows, 0);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x) {
      const TPage p{(static_cast<double>(x) + 0.5) / CoverageSamples, (static_cast<double>(y) + 0.5) / CoverageSamples};
      for (std::size_t i = 0; i < record.Primitives.size(); ++i)
        if (Covers(record.Primitives[i], p)) owners[y * columns + x] = static_cast<std::uint32_t>(i + 1);
    }
  return owners;
}

TPaintRecord Record(std::int32_t width, std::int32_t height, const std::vector<TPaintedPrimitive>& primitives) {
  TPaintRecord record;
  record.Clear(width, height, BackgroundColour);
  record.Primitives = primitives;
  return record;
}

TPaintedPrimitive Triangle(TScreenPoint a, TScreenPoint b, TScreenPoint c, TColour colour = Paint) {
  return {TPaintedPrimitive::TKind::Triangle, colour, {a, b, c}};
}

TPaintedPrimitive Line(TScreenPoint p, TScreenPoint q, TColour colour = Ink) {
  return {TPaintedPrimitive::TKind::Line, colour, {p, q, q}};
}

// Which of the record's primitives the visible part keeps, by their index.
std::vector<int> Kept(const TPaintRecord& record) {
  const std::optional<TPaintRecord> visible = VisiblePart(record, {});
  std::vector<int> kept;
  if (!visible) return {-1};
  std::size_t next = 0;
  for (std::size_t i = 0; i < record.Primitives.size() && next < visible->Primitives.size(); ++i) {
    const TPaintedPrimitive& a = record.Primitives[i];
    const TPaintedPrimitive& b = visible->Primitives[next];
    if (a.Kind == b.Kind && a.Colour == b.Colour && a.Points[0].x == b.Points[0].x &&
        a.Points[0].y == b.Points[0].y && a.Points[1].x == b.Points[1].x && a.Points[2].y == b.Points[2].y) {
      kept.push_back(static_cast<int>(i));
      ++next;
    }
  }
  if (next != visible->Primitives.size()) kept.push_back(-2);
  return kept;
}

TEST(VisiblePart, KeepsWhatSomeAreaOfStaysVisible) {
  struct TCase {
    const char* Name;
    std::vector<TPaintedPrimitive> Primitives;
    std::vector<int> Kept;
  };
  const TCase cases[] = {
      {"a triangle alone", {Triangle({2, 2}, {8, 3}, {4, 8})}, {0}},
      {"covered whole by a later triangle",
       {Triangle({4, 4}, {6, 4}, {5, 6}), Triangle({0, 0}, {15, 0}, {0, 15}, Other)}, {1}},
      {"covered in part", {Triangle({4, 4}, {6, 4}, {5, 6}), Triangle({0, 0}, {15, 0}, {0, 7}, Other)}, {0, 1}},
      {"a later small triangle over an earlier large one",
       {Triangle({0, 0}, {15, 0}, {0, 15}), Triangle({4, 4}, {6, 4}, {5, 6}, Other)}, {0, 1}},
      {"covered by two later triangles together, by neither alone",
       {Triangle({2, 2}, {9, 2}, {2, 9}), Triangle({0, 0}, {12, 0}, {0, 5}, Other),
        Triangle({0, 4}, {12, 0}, {0, 12}, Other)},
       {1, 2}},
      {"a triangle of no area covered by a line along it",
       {Triangle({3, 5}, {9, 5}, {6, 5}), Line({2, 5}, {10, 5})}, {1}},
      {"a thin triangle a line covers only in part",
       {Triangle({3, 5}, {9, 5}, {6, 6}), Line({2, 5}, {10, 5})}, {0, 1}},
      {"a line covered by a later triangle", {Line({3, 3}, {7, 6}), Triangle({0, 0}, {15, 0}, {0, 15}, Other)}, {1}},
      {"a line whose square cap stays out", {Line({3, 3}, {9, 3}), Triangle({0, 0}, {8.6F, 0}, {0, 15}, Other)}, {0, 1}},
      {"a line covered by a later line of the same path",
       {Line({3, 3}, {7, 3}), Line({2, 3}, {8, 3})}, {1}},
      {"a line of no length, its square uncovered", {Line({5, 5}, {5, 5}), Line({2, 5}, {4.2F, 5})}, {0, 1}},
      {"a line of no length covered by its neighbours' caps",
       {Line({5, 5}, {5, 5}), Line({2, 5}, {4.6F, 5}), Line({5.4F, 5}, {8, 5})}, {1, 2}},
      {"covered, between pixel centres",
       {Triangle({3, 3}, {5, 3}, {3, 5}), Triangle({0, 0}, {8.25F, 0}, {0, 8.25F}, Other)}, {1}},
      {"a quarter pixel further out, not covered",
       {Triangle({3.25F, 3.25F}, {5.25F, 3.25F}, {3.25F, 5.25F}), Triangle({0, 0}, {8.25F, 0}, {0, 8.25F}, Other)},
       {0, 1}},
      {"beyond the page", {Triangle({-9, -9}, {-5, -9}, {-9, -5}), Line({20, 3}, {30, 3})}, {}},
      {"reaching onto the page from beyond it", {Line({-5, 3}, {0, 3}), Triangle({14, 14}, {30, 14}, {14, 30})}, {0, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPaintRecord record = Record(15, 15, c.Primitives);
    EXPECT_EQ(Kept(record), c.Kept);
    // The painting agrees with every primitive tried at every sample.
    const std::optional<TSampleOwners> page = PaintSampleOwners(record, {});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Owners, OwnersByEverySample(record));
  }
}

// A thousand random primitives of every size and kind on a small page,
// painted over each other many times: the samples get the owners that
// trying every primitive at every sample gives them, the visible part keeps
// exactly the primitives that own a sample, and painting it gives every
// sample the same primitive.
TEST(VisiblePart, AgreesWithEverySampleTriedOnRandomPictures) {
  std::mt19937 random(20261217);
  std::uniform_real_distribution<float> position(-3.0F, 23.0F);
  std::uniform_real_distribution<float> step(-2.5F, 2.5F);
  for (int picture = 0; picture < 4; ++picture) {
    SCOPED_TRACE(picture);
    TPaintRecord record = Record(20, 16, {});
    for (int i = 0; i < 250; ++i) {
      const TScreenPoint a{position(random), position(random)};
      // Mostly small shapes, as a run paints them, some long and thin.
      const float scale = i % 10 == 0 ? 6.0F : 1.0F;
      const TScreenPoint b{a.x + scale * step(random), a.y + scale * step(random)};
      const TScreenPoint c{a.x + step(random), a.y + step(random)};
      const TColour colour{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(picture), 7};
      record.Primitives.push_back(i % 3 == 0 ? Line(a, i % 30 == 0 ? a : b, colour) : Triangle(a, b, c, colour));
    }
    const std::vector<std::uint32_t> expected = OwnersByEverySample(record);
    const std::optional<TSampleOwners> page = PaintSampleOwners(record, {});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Owners, expected);
    // The bands may be painted in any order, as a pool paints them side by
    // side: last to first gives every sample the same owner. (The pool
    // itself is compared with this plain order in the tool's vector file
    // tests, also under ThreadSanitizer; no thread is started here, since
    // the arm64 check runs this under an emulator that cannot start one.)
    const TSideBySide lastToFirst = [](int count, const std::function<void(int)>& task) {
      for (int i = count - 1; i >= 0; --i) task(i);
    };
    const std::optional<TSampleOwners> sideBySide = PaintSampleOwners(record, {}, lastToFirst);
    ASSERT_TRUE(sideBySide);
    EXPECT_EQ(sideBySide->Owners, expected);

    std::vector<bool> owns(record.Primitives.size() + 1, false);
    for (const std::uint32_t owner : expected) owns[owner] = true;
    std::vector<int> owning;
    for (std::size_t i = 0; i < record.Primitives.size(); ++i)
      if (owns[i + 1]) owning.push_back(static_cast<int>(i));
    ASSERT_LT(owning.size(), record.Primitives.size());
    EXPECT_EQ(Kept(record), owning);

    const std::optional<TPaintRecord> visible = VisiblePart(record, {});
    ASSERT_TRUE(visible);
    const std::optional<TSampleOwners> visiblePage = PaintSampleOwners(*visible, {});
    ASSERT_TRUE(visiblePage);
    long differing = 0;
    for (std::size_t s = 0; s < expected.size(); ++s) {
      const std::uint32_t whole = expected[s];
      const std::uint32_t part = visiblePage->Owners[s];
      differing += whole == 0 ? part != 0 : part == 0 || owning[part - 1] != static_cast<int>(whole - 1);
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(VisiblePart, TellsItsProgressAndStopsWhenTold) {
  TPaintRecord record = Record(40, 40, {});
  for (int i = 0; i < 40000; ++i)
    record.Primitives.push_back(Triangle({static_cast<float>(i % 37), static_cast<float>(i % 31)},
                                         {static_cast<float>(i % 37 + 2), static_cast<float>(i % 31)},
                                         {static_cast<float>(i % 37), static_cast<float>(i % 31 + 2)}));
  std::vector<double> shares;
  ASSERT_TRUE(VisiblePart(record, [&shares](double share) {
    shares.push_back(share);
    return true;
  }));
  ASSERT_GE(shares.size(), 2u);
  EXPECT_EQ(shares.front(), 0.0);
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_LT(shares.back(), 1.0);

  int asked = 0;
  EXPECT_FALSE(VisiblePart(record, [&asked](double share) {
    ++asked;
    return share < 0.25;
  }));
  EXPECT_EQ(asked, static_cast<int>(std::count_if(shares.begin(), shares.end(), [](double s) { return s < 0.25; })) + 1);
}

}  // namespace
