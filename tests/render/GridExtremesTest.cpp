// SPDX-License-Identifier: GPL-3.0-or-later
// The largest grid the cell store admits and the smallest grid there is,
// both methods, under whatever sanitizers the build has on.

#include <gtest/gtest.h>

#include <cmath>

#include "render/Cells.h"
#include "tests/render/RunFixture.h"

namespace {

using GridExtremes = TRunFixture;

// 447 values each way, 0 to 446 in steps of exactly 1: 199,809 cells, the
// largest square grid the store of 200,001 takes. The surface is a flat
// patch of 4.46 x 4.46 in the plane z = 0, all of it inside the window, so
// that the Layers sweep needs few slabs.
TPanelTexts LargestGrid() {
  TPanelTexts panel;
  panel.Surface.R1 = "0";
  panel.Surface.R2 = "446";
  panel.Surface.SegmR = "446";
  panel.Surface.S1 = "0";
  panel.Surface.S2 = "446";
  panel.Surface.SegmS = "446";
  panel.Surface.RovX = "r/100";
  panel.Surface.RovY = "s/100";
  panel.Surface.RovZ = "0";
  return panel;
}

constexpr long long LargestCells = 447LL * 447LL;

TEST_F(GridExtremes, SortStoresSortsAndPaintsTheLargestGrid) {
  Texts = LargestGrid();
  ASSERT_EQ(RunSort(), "");
  ASSERT_TRUE(Host.Errors.empty()) << Host.Errors.front();
  EXPECT_TRUE(Stats().Completed);
  EXPECT_EQ(Stats().GridPoints, LargestCells);
  EXPECT_EQ(Stats().CellsPainted, LargestCells);
  // A repaint after every cell whose index is a multiple of 100.
  EXPECT_EQ(Host.Repaints, (LargestCells - 1) / 100 + 1);
  for (long long i = 1; i < LargestCells; ++i) ASSERT_LE(Renderer.CellStore().Keys[i - 1], Renderer.CellStore().Keys[i]) << i;
  EXPECT_GT(PaintedPixels(), 0);
}

TEST_F(GridExtremes, LayersSweepsTheLargestGrid) {
  Texts = LargestGrid();
  ASSERT_EQ(RunLayers(), "");
  ASSERT_TRUE(Host.Errors.empty()) << Host.Errors.front();
  EXPECT_TRUE(Stats().Completed);
  EXPECT_EQ(Stats().GridPoints, LargestCells);

  // The depths run from 0 at r = s = 0 to Normal.(4.46, 4.46, 0), about
  // 5.52, and the slab step is 2 x 1, so the levels are 0, 2 and 4. A cell
  // belongs to every level within 2 of its first corner's depth, counted
  // here over the grid directly rather than by walking it.
  const TPoint3D normal = View.Normal;
  long long expectedPainted = 0;
  for (int i = 0; i <= 446; ++i) {
    for (int j = 0; j <= 446; ++j) {
      const double depth = normal.x * (i / 100.0) + normal.y * (j / 100.0) + normal.z * 0.0;
      for (const double level : {0.0, 2.0, 4.0})
        if (2.0 > std::fabs(depth - level)) ++expectedPainted;
    }
  }
  EXPECT_EQ(Stats().DepthMin, 0.0);
  EXPECT_NEAR(Stats().DepthMax, 4.46 * (normal.x + normal.y), 1e-12);
  EXPECT_EQ(Stats().Slabs, 3);
  EXPECT_EQ(Host.Repaints, 3);
  EXPECT_EQ(Stats().CellsPainted, expectedPainted);
  EXPECT_GT(PaintedPixels(), 0);
}

// Layers stores no cell, so the store's bound is not its own: one more
// value each way than the store admits is a Sort refusal, but Layers sweeps
// it as it sweeps the largest grid.
TEST_F(GridExtremes, LayersTakesAGridBeyondTheCellStore) {
  TPanelTexts panel = LargestGrid();
  panel.Surface.R2 = panel.Surface.S2 = panel.Surface.SegmR = panel.Surface.SegmS = "447";
  Texts = panel;
  ASSERT_EQ(RunSort(), "");
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors.front(), StoreRefusal());

  Host.Errors.clear();
  ASSERT_EQ(RunLayers(), "");
  EXPECT_TRUE(Host.Errors.empty()) << Host.Errors.front();
  EXPECT_TRUE(Stats().Completed);
  EXPECT_EQ(Stats().GridPoints, 448LL * 448LL);
  EXPECT_EQ(Stats().Slabs, 3);
}

// Both ranges backwards with two segments each: the first step already
// leaves each range, so the walk visits (1, 1) alone and the grid is one
// cell, whose corners reach half a step the other way.
TPanelTexts OneCell() {
  TPanelTexts panel;
  panel.Surface.R1 = "1";
  panel.Surface.R2 = "0";
  panel.Surface.SegmR = "2";
  panel.Surface.S1 = "1";
  panel.Surface.S2 = "0";
  panel.Surface.SegmS = "2";
  return panel;
}

TEST_F(GridExtremes, SortPaintsASingleCellAndRepaintsOnce) {
  Texts = OneCell();
  ASSERT_EQ(RunSort(), "");
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_TRUE(Stats().Completed);
  EXPECT_EQ(Stats().GridPoints, 1);
  EXPECT_EQ(Stats().CellsPainted, 1);
  EXPECT_EQ(Host.Repaints, 1);
  EXPECT_GT(PaintedPixels(), 0);
}

TEST_F(GridExtremes, LayersFindsNoDepthRangeInASingleCell) {
  // One grid point has one depth: DepthMin = DepthMax, no slab is swept,
  // nothing is painted or repainted, and the run still shows its time.
  Texts = OneCell();
  ASSERT_EQ(RunLayers(), "");
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_TRUE(Stats().Completed);
  EXPECT_EQ(Stats().GridPoints, 1);
  EXPECT_EQ(Stats().DepthMin, Stats().DepthMax);
  EXPECT_EQ(Stats().Slabs, 0);
  EXPECT_EQ(Host.Repaints, 0);
  EXPECT_EQ(PaintedPixels(), 0);
  EXPECT_EQ(Host.LayerTime, FormatMilliseconds(Renderer.RunParameters().TimeLayer));
}

}  // namespace
