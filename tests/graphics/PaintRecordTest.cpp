// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "graphics/Draw3D.h"
#include "graphics/PictureSize.h"
#include "graphics/Projection.h"
#include "tests/graphics/GraphicsTesting.h"

namespace {

// Both colours differ from the background, so everything they paint shows up as changed.
constexpr TColour Ink{10, 20, 30};
constexpr TColour Paint{200, 100, 50};

using TKind = TPaintedPrimitive::TKind;

// Flattens all three screen points into one tuple, so a single EXPECT_EQ compares the six
// coordinates and prints them on failure.
std::tuple<float, float, float, float, float, float> Points(const TPaintedPrimitive& primitive) {
  const TScreenPoint* p = primitive.Points;
  return {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y};
}

TEST(PaintRecord, RecordsWhatTheRasterPaintsAndNothingItDrops) {
  TDraw3D view;
  view.SetImageSize(20, 10);
  TPaintRecord record;
  // The record is attached before the clear because the clear is what writes the size and
  // background into it.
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
  // Only the first fill, the first line and the single pixel are kept. The line and the triangle
  // that reach past the 20×10 image leave no entry.
  ASSERT_EQ(record.Primitives.size(), 3u);
  EXPECT_EQ(record.Primitives[0].Kind, TKind::Triangle);
  EXPECT_EQ(record.Primitives[0].Colour, Paint);
  EXPECT_EQ(Points(record.Primitives[0]), std::make_tuple(1.0F, 1.0F, 8.0F, 2.0F, 3.0F, 7.0F));
  EXPECT_EQ(record.Primitives[1].Kind, TKind::Line);
  EXPECT_EQ(record.Primitives[1].Colour, Ink);
  // A line fills the third point slot by repeating its second end.
  EXPECT_EQ(Points(record.Primitives[1]), std::make_tuple(0.0F, 0.0F, 19.0F, 9.0F, 19.0F, 9.0F));
  // For a one-pixel line, all three recorded points are the same pixel.
  EXPECT_EQ(Points(record.Primitives[2]), std::make_tuple(5.0F, 5.0F, 5.0F, 5.0F, 5.0F, 5.0F));

  // A clear starts the picture, and the record, over.
  view.ClearImage(Ink);
  EXPECT_TRUE(record.Primitives.empty());
  EXPECT_EQ(record.Background, Ink);
}

// The same drawing goes to two views, and only one of them records it. If recording touched the
// raster, the bytes would differ.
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
  // BytesPerLine times Height covers the padding at the end of each row as well as the pixels.
  EXPECT_EQ(std::memcmp(plain.Image.Bits(), recorded.Image.Bits(),
                        plain.Image.BytesPerLine() * static_cast<std::size_t>(plain.Image.Height())),
            0);
  // The triangle and both lines lie inside the 50×40 image, so all three are recorded.
  EXPECT_EQ(record.Primitives.size(), 3u);
}

// The primitives of points in space record the positions their pixels were
// rounded from, and paint the pixels they paint unrecorded.
TEST(PaintRecord, PointsInSpaceRecordTheirUnroundedPositions) {
  TDraw3D plain;
  TDraw3D recorded;
  TPaintRecord record;
  recorded.Record = &record;
  // Picture space is used here, so the recorded points come from the projection and not from given
  // pixels.
  const TPoint3D corners[3] = {{4, 0, 0}, {0, 0, 0}, {0, 6, 0}};
  for (TDraw3D* view : {&plain, &recorded}) {
    view->SetImageSize(PictureSize, PictureSize);
    view->ClearImage(BackgroundColour);
    view->SetWindow(-7, 7, -6.5, 7.5);
    view->SetView(30, 25, 15);
    view->Triangle3D(corners[0], corners[1], corners[2], Paint);
    view->Line3D(corners[0], corners[2], Ink);
  }
  EXPECT_EQ(ChangedPixels(recorded.Image, BackgroundColour), ChangedPixels(plain.Image, BackgroundColour));
  ASSERT_EQ(record.Primitives.size(), 2u);
  EXPECT_EQ(record.Primitives[0].Kind, TKind::Triangle);
  EXPECT_EQ(record.Primitives[1].Kind, TKind::Line);
  // The corners as the checked steps take them to the picture plane, and
  // the window's mapping before it is rounded.
  const std::size_t used[2][3] = {{0, 1, 2}, {0, 2, 2}};
  // The line recorded corners 0 and 2 and repeated 2, as the used table lists, so each slot is
  // compared with the corner it came from.
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << "primitive " << i << ", corner " << k);
      double u = 0.0;
      double v = 0.0;
      // The position is recomputed the checked way, by projecting, then taking plane coordinates.
      recorded.PlaneCoords(recorded.CentralProject(corners[used[i][k]]), u, v);
      const TScreenPoint position = record.Primitives[i].Points[k];
      EXPECT_NEAR(position.x, recorded.KX * u + recorded.QX, 1e-4);
      // The row axis is flipped, with y = QY − KY·v, matching how ScreenY turns v into a row.
      EXPECT_NEAR(position.y, recorded.QY - recorded.KY * v, 1e-4);
      // The recorded position, rounded, must give the same pixel that ScreenX and ScreenY chose,
      // so the record and the raster agree.
      EXPECT_EQ(std::lrint(position.x), recorded.ScreenX(u));
      EXPECT_EQ(std::lrint(position.y), recorded.ScreenY(v));
    }
  }
  // Between pixel centres, not on them.
  const TScreenPoint first = record.Primitives[0].Points[0];
  // A position already on an integer pixel would pass the checks above with no unrounded data
  // kept, so the first corner must lie off the pixel grid.
  EXPECT_GT(std::fabs(first.x - std::round(first.x)) + std::fabs(first.y - std::round(first.y)), 0.01);
}

}  // namespace
