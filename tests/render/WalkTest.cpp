// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "render/HeadlessHost.h"
#include "render/Renderer.h"
#include "render/Walk.h"

namespace {

// Sets only the limits and the steps, each step being the range over its segment count: Grid(0, 1,
// 2, 10, 11, 1) gives DR 0.5 and DS 1. A range that runs down gets a negative step.
TDraw3D Grid(double r1, double r2, int segmR, double s1, double s2, int segmS) {
  TDraw3D view;
  view.R1 = r1;
  view.R2 = r2;
  view.DR = (r2 - r1) / segmR;
  view.S1 = s1;
  view.S2 = s2;
  view.DS = (s2 - s1) / segmS;
  return view;
}

// The grid points WalkGrid visits when the visit does not move R and S.
long long PlainWalkPoints(TDraw3D view) {
  long long points = 0;
  EXPECT_EQ(WalkGrid(view, [&] { ++points; return true; }), TWalkEnd::Completed);
  return points;
}

// The visit reads view.R and view.S, which the walk moves in place. R takes 0, 0.5 and 1, and S
// takes 10 and 11 within each R, the upper limits themselves included.
TEST(WalkGrid, VisitsRInTheOuterLoopAndTestsAfterTheVisit) {
  TDraw3D view = Grid(0, 1, 2, 10, 11, 1);
  std::vector<std::pair<double, double>> visited;
  WalkGrid(view, [&] { visited.emplace_back(view.R, view.S); return true; });
  const std::vector<std::pair<double, double>> expected = {
      {0, 10}, {0, 11}, {0.5, 10}, {0.5, 11}, {1, 10}, {1, 11}};
  EXPECT_EQ(visited, expected);
}

// The seventh visit returns false, yet it is still counted, and the walk ends there as Stopped.
TEST(WalkGrid, StopsWhenTheVisitAsks) {
  TDraw3D view = Grid(0, 1, 4, 0, 1, 4);
  int visits = 0;
  EXPECT_EQ(WalkGrid(view, [&] { return ++visits < 7; }), TWalkEnd::Stopped);
  EXPECT_EQ(visits, 7);
}

// Near 1e20, neighbouring doubles lie 16384 apart, so a step of 100 added to R or S leaves it
// unchanged. In R the walk visits both S values, 0 and 1, before it finds R stuck; in S it stops
// after the first visit.
TEST(WalkGrid, ReportsAStepLostInRoundingAndWhichParameterLostIt) {
  TDraw3D view = Grid(1e20, 1e20 + 1e5, 1000, 0, 1, 1);
  int visits = 0;
  EXPECT_EQ(WalkGrid(view, [&] { ++visits; return true; }), TWalkEnd::StalledInR);
  EXPECT_EQ(visits, 2);
  view = Grid(0, 1, 1, 1e20, 1e20 + 1e5, 1000);
  visits = 0;
  EXPECT_EQ(WalkGrid(view, [&] { ++visits; return true; }), TWalkEnd::StalledInS);
  EXPECT_EQ(visits, 1);
}

// 41 by 21 values make 861, far below the limit, and the count matches a walk that does not move R
// and S.
TEST(CountSortCells, CountsTheDefaultGrid) {
  const TDraw3D view = Grid(0, 6.28, 40, 3.14, 6.28, 20);
  EXPECT_EQ(CountSortCells(view, 200001).Cells, 861);
  EXPECT_EQ(CountSortCells(view, 200001).End, TWalkEnd::Completed);
  EXPECT_EQ(PlainWalkPoints(view), 861);
}

TEST(CountSortCells, EqualsTheCellsASortRunFills) {
  // The fill moves R and S around each cell; the count must follow the same
  // walk, not the plain one.
  for (const char* segments : {"7", "40", "100", "333"}) {
    SCOPED_TRACE(segments);
    TDraw3D view;
    view.SetImageSize(500, 500);
    THeadlessHost host;
    TPanelTexts panel;
    panel.Surface.R1 = "0";
    panel.Surface.R2 = "6.28";
    panel.Surface.S1 = "0.1";
    panel.Surface.S2 = "0.7";
    panel.Surface.SegmR = panel.Surface.SegmS = segments;
    TRenderer renderer(view, host);
    renderer.Run(PanelRequest(panel, TRunMethod::Sort));
    ASSERT_TRUE(renderer.LastRun().Completed);
    EXPECT_EQ(CountSortCells(view, 1000000).Cells, renderer.LastRun().GridPoints);
  }
}

// 447 squared, 199809, fits within the limit; 448 squared, 200704, does not, so counting stops one
// past the limit. The range that runs down counts a single cell.
TEST(CountSortCells, StopsCountingBeyondTheLimitAndReportsEndlessWalks) {
  EXPECT_EQ(CountSortCells(Grid(0, 446, 446, 0, 446, 446), 200001).Cells, 447 * 447);
  const TCellCount tooMany = CountSortCells(Grid(0, 447, 447, 0, 447, 447), 200001);
  EXPECT_EQ(tooMany.Cells, 200002);
  EXPECT_EQ(tooMany.End, TWalkEnd::Stopped);
  EXPECT_EQ(CountSortCells(Grid(1e20, 1e20 + 1e5, 1000, 0, 1, 1), 200001).End,
            TWalkEnd::StalledInR);
  EXPECT_EQ(CountSortCells(Grid(0, 1, 1, 1e20, 1e20 + 1e5, 1000), 200001).End,
            TWalkEnd::StalledInS);
  EXPECT_EQ(CountSortCells(Grid(6.28, 0, 40, 6.28, 3.14, 20), 200001).Cells, 1);
}

struct TEndCase {
  double First;
  double Step;
  double Last;
  bool Ends;
};

// A zero step never ends, even where First equals Last. A negative step that starts at or below
// Last moves away from it forever.
TEST(WalkCanEnd, OnlyAPositiveStepOrABackwardsOneThatPassesAtOnce) {
  const TEndCase cases[] = {
      {0, 0.157, 6.28, true},  {0, 0, 6.28, false},   {2, 0, 2, false},
      {6.28, -0.157, 0, true}, {0, -0.157, 6.28, false}, {6.28, -6.28, 3.14, false},
      {6.28, -1, 6.28, false},
  };
  for (const TEndCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.First << " " << c.Step << " " << c.Last);
    EXPECT_EQ(WalkCanEnd(c.First, c.Step, c.Last), c.Ends);
  }
}

}  // namespace
