// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of a Layers sweep, scaled down so that runs at and beyond them
// take no time. The default torus walks 861 grid points in each of its 36
// slabs.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/render/RunFixture.h"

namespace {

constexpr double RepaintVisits = 100;
constexpr double DefaultSweepVisits = 36 * (861 + RepaintVisits);

std::string SlabRefusal(double slabs, double maxVisits) {
  return SlabBudgetRefusal(slabs, 861, TSweepLimits{maxVisits, RepaintVisits});
}

class TLimitedSweep : public TRunFixture {
protected:
  std::string RunLimitedLayers(double maxVisits) {
    TRenderer limited(View, Host, TSweepLimits{maxVisits, RepaintVisits});
    try {
      limited.Run(Request(TRunMethod::Layers));
      Last = limited.LastRun();
    } catch (const TFloatingPointFault& fault) {
      return fault.what();
    }
    return Host.Errors.empty() ? std::string() : Host.Errors.front();
  }

  TRunStats Last;
};

TEST_F(TLimitedSweep, ASweepUpToTheLimitRunsAndOneBeyondIsRefusedBeforeItsFirstSlab) {
  EXPECT_EQ(RunLimitedLayers(DefaultSweepVisits), "");
  EXPECT_TRUE(Last.Completed);
  EXPECT_EQ(Last.Slabs, 36);

  Host.Repaints = 0;
  EXPECT_EQ(RunLimitedLayers(DefaultSweepVisits - 1), SlabRefusal(36, DefaultSweepVisits - 1));
  EXPECT_FALSE(Last.Completed);
  EXPECT_EQ(Last.Walks, 1);
  EXPECT_EQ(Last.Slabs, 0);
  EXPECT_EQ(Host.Repaints, 0);
  EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(TLimitedSweep, ADeepSurfaceIsRefusedWithItsSlabCount) {
  Texts.Surface.RovZ = "1000*s";
  const std::string refusal = RunLimitedLayers(1e6);
  const double slabs = std::ceil((Last.DepthMax - Last.DepthMin) / (2 * View.DR));
  EXPECT_GT(slabs * (861 + RepaintVisits), 1e6);
  EXPECT_EQ(refusal, SlabRefusal(slabs, 1e6));
  EXPECT_EQ(Last.Slabs, 0);
  EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(TLimitedSweep, AGridWhoseFirstWalkIsBeyondTheLimitIsRefusedBeforeAnyEvaluation) {
  // Evaluating x would give a message of its own at the first point.
  // Steps of exactly 1: 1000 values each way.
  Texts.Surface.RovX = "1/(r-r)";
  Texts.Surface.R1 = Texts.Surface.S1 = "0";
  Texts.Surface.R2 = Texts.Surface.S2 = Texts.Surface.SegmR = Texts.Surface.SegmS = "999";
  EXPECT_EQ(RunLimitedLayers(999999), GridRefusal(1e6, TSweepLimits{999999, RepaintVisits}));
  EXPECT_EQ(Last.Walks, 0);
  EXPECT_EQ(Last.GridPoints, 0);

  Host.Errors.clear();
  EXPECT_EQ(RunLimitedLayers(1e6), "Dělení nulou");
}

// The limits weigh the grids of all the surfaces together: the default
// torus twice sweeps its 36 slabs over twice its grid points, more than
// the limit of the torus alone.
TEST_F(TLimitedSweep, ASweepOfSeveralSurfacesIsWeighedByTheirSum) {
  const auto runTwice = [&](double maxVisits, const TSurfaceTexts& second) {
    TRenderer limited(View, Host, TSweepLimits{maxVisits, RepaintVisits});
    TRunRequest request = Request(TRunMethod::Layers);
    request.Scene.Surfaces.push_back({second, {}, {}});
    Host.Errors.clear();
    limited.Run(request);
    Last = limited.LastRun();
    return Host.Errors.empty() ? std::string() : Host.Errors.front();
  };
  const TSurfaceTexts torus = Texts.Surface;
  const double twiceVisits = 36 * (2 * 861 + RepaintVisits);
  EXPECT_EQ(runTwice(twiceVisits - 1, torus),
            SlabBudgetRefusal(36, 2 * 861, TSweepLimits{twiceVisits - 1, RepaintVisits}));
  EXPECT_EQ(Last.Walks, 2);
  EXPECT_EQ(Last.Slabs, 0);
  EXPECT_EQ(PaintedPixels(), 0);
  EXPECT_EQ(runTwice(twiceVisits, torus), "");
  EXPECT_TRUE(Last.Completed);
  EXPECT_EQ(Last.Slabs, 36);
  EXPECT_EQ(Last.Walks, 2 + 2 * 36);

  // The slabs are two r steps of the surface of the finest r steps deep:
  // a second torus of twice the r segments halves them.
  TSurfaceTexts finer = torus;
  finer.SegmR = "80";
  EXPECT_EQ(runTwice(1e9, finer), "");
  EXPECT_EQ(Last.Slabs, std::ceil((Last.DepthMax - Last.DepthMin) / (2 * 6.28 / 80)));
  EXPECT_EQ(Last.GridPoints, 861 + 81 * 21);

  // A first walk of two grids beyond the limit together is refused before
  // anything is evaluated.
  EXPECT_EQ(runTwice(1700, torus), GridRefusal(1722, TSweepLimits{1700, RepaintVisits}));
  EXPECT_EQ(Last.Walks, 0);
}

// The default limits: the refusals that end what would otherwise hold the
// program for days, whatever the formulas.
TEST_F(TLimitedSweep, TheDefaultLimitsRefuseGridsOfYearsAtOnce) {
  Texts.Surface.SegmR = "2147483647";
  Texts.Surface.SegmS = "100000";
  EXPECT_EQ(RunLayers(), "");
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors.front(), GridRefusal(2147483648.0 * 100001.0, TSweepLimits{}));
  EXPECT_EQ(Stats().Walks, 0);
}

}  // namespace
