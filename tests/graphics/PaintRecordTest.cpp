#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "graphics/Draw3D.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

constexpr TColour Ink{10, 20, 30};
constexpr TColour Paint{200, 100, 50};

using TKind = TPaintedPrimitive::TKind;

std::tuple<int, int, int, int, int, int> Points(const TPaintedPrimitive& primitive) {
  const TPixelPoint* p = primitive.Points;
  return {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y};
}

TEST(PaintRecord, RecordsWhatTheRasterPaintsAndNothingItDrops) {
  TDraw3D view;
  view.SetImageSize(20, 10);
  TPaintRecord record;
  view.Record = &record;
  view.ClearImage(BackgroundColour);
  EXPECT_EQ(record.Width, 20);
  EXPECT_EQ(record.Height, 10);
  EXPECT_EQ(record.Background, BackgroundColour);
  EXPECT_TRUE(record.Primitives.empty());

  view.FillTriangle({1, 1}, {8, 2}, {3, 7}, Paint);  // painted: recorded, its own outlines not
  view.DrawLine({0, 0}, {19, 9}, Ink);                 // painted
  view.DrawLine({0, 0}, {20, 9}, Ink);                 // an end outside: dropped
  view.FillTriangle({1, 1}, {8, 2}, {3, 10}, Paint);   // reaches beyond: dropped
  view.DrawLine({5, 5}, {5, 5}, Ink);                  // a single pixel
  ASSERT_EQ(record.Primitives.size(), 3u);
  EXPECT_EQ(record.Primitives[0].Kind, TKind::Triangle);
  EXPECT_EQ(record.Primitives[0].Colour, Paint);
  EXPECT_EQ(Points(record.Primitives[0]), std::make_tuple(1, 1, 8, 2, 3, 7));
  EXPECT_EQ(record.Primitives[1].Kind, TKind::Line);
  EXPECT_EQ(record.Primitives[1].Colour, Ink);
  EXPECT_EQ(Points(record.Primitives[1]), std::make_tuple(0, 0, 19, 9, 19, 9));
  EXPECT_EQ(Points(record.Primitives[2]), std::make_tuple(5, 5, 5, 5, 5, 5));

  // A clear starts the picture, and the record, over.
  view.ClearImage(Ink);
  EXPECT_TRUE(record.Primitives.empty());
  EXPECT_EQ(record.Background, Ink);
}

TEST(PaintRecord, RecordingChangesNoPixel) {
  TDraw3D plain;
  TDraw3D recorded;
  TPaintRecord record;
  recorded.Record = &record;
  for (TDraw3D* view : {&plain, &recorded}) {
    view->SetImageSize(50, 40);
    view->ClearImage(BackgroundColour);
    view->FillTriangle({3, 2}, {45, 10}, {20, 37}, Paint);
    view->DrawLine({3, 2}, {45, 10}, Ink);
    view->DrawLine({49, 0}, {0, 39}, Ink);
  }
  EXPECT_EQ(std::memcmp(plain.Image.Bits(), recorded.Image.Bits(),
                        plain.Image.BytesPerLine() * static_cast<std::size_t>(plain.Image.Height())),
            0);
  EXPECT_EQ(record.Primitives.size(), 3u);
}

}  // namespace
