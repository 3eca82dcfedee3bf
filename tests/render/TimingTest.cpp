// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "base/FloatingPointFault.h"
#include "render/Timing.h"

namespace {

// Seconds go in and milliseconds come out, cut down rather than rounded: 0.0419 s is 41.9 ms and
// shows 41. Three million seconds throw instead of giving text.
TEST(FormatMilliseconds, ShowsTrueWholeMilliseconds) {
  EXPECT_EQ(FormatMilliseconds(0.0), "0");
  EXPECT_EQ(FormatMilliseconds(0.0004), "0");
  EXPECT_EQ(FormatMilliseconds(0.0419), "41");
  EXPECT_EQ(FormatMilliseconds(1.0), "1000");
  EXPECT_EQ(FormatMilliseconds(200.0), "200000");
  EXPECT_EQ(FormatMilliseconds(86400.0), "86400000");
  EXPECT_THROW(FormatMilliseconds(3e6), TFloatingPointFault);
}

// 9 / 4 is exactly 2.25, a half, and shows 2.3; -2.25 shows -2.3, and 2.24 stays at 2.2.
TEST(FormatRatio, HasOneDecimalWithHalvesAwayFromZero) {
  EXPECT_EQ(FormatRatio(9.0, 4.0), "2.3");
  EXPECT_EQ(FormatRatio(2.24, 1.0), "2.2");
  EXPECT_EQ(FormatRatio(0.0, 0.01), "0.0");
  EXPECT_EQ(FormatRatio(-9.0, 4.0), "-2.3");
  EXPECT_EQ(FormatRatio(1e-6, 1e-7), "10.0");
  EXPECT_EQ(FormatRatio(30.0, 1.0), "30.0");
}

// Successive readings of the running stopwatch must never fall below the one before.
TEST(TStopwatch, NeverRunsBackwards) {
  TStopwatch stopwatch;
  stopwatch.Start();
  double previous = 0.0;
  for (int i = 0; i < 1000; ++i) {
    const double elapsed = stopwatch.Elapsed();
    ASSERT_GE(elapsed, previous);
    previous = elapsed;
  }
}

}  // namespace
