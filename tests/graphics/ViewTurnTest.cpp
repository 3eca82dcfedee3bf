// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "graphics/ViewTurn.h"

namespace {

// StepOver is added when the turned angle lands on a multiple of 90 degrees, so a quarter turn
// itself is never the result.
struct TTurnCase {
  double Alfa;
  double Degrees;
  double StepOver;
  double Turned;
};

TEST(ViewTurn, KeepsTheHorizontalAngleWithinOneTurnAndStepsOverQuarterTurns) {
  // 350 + 15 = 365 wraps to 5 and 10 - 15 = -5 wraps to 355; 1.5 - 1 = 0.5 is not a quarter turn,
  // so nothing is stepped over.
  const TTurnCase cases[] = {
      {30, 0, 0.5, 30},       {30, 15, 0.5, 45},     {350, 15, 0.5, 5},      {10, -15, -0.5, 355},
      {400, 0, 0.5, 40},      {-30, 0, 0.5, 330},    {30, 720, 0.5, 30},     {0, 0.5, 0.5, 0.5},
      // 360 is kept as 360, 0 becomes 360, and both are stepped over.
      {350, 10, 0.5, 0.5},    {10, -10, -0.5, 359.5}, {45, 45, 0.5, 90.5},   {45, 45, -0.5, 89.5},
      {170, 10, 0.5, 180.5},  {300, -30, -0.5, 269.5}, {1.5, -1, -0.5, 0.5},
  };
  for (const TTurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Alfa << " + " << c.Degrees);
    EXPECT_EQ(TurnedAlfa(c.Alfa, c.Degrees, c.StepOver), c.Turned);
  }
}

}  // namespace
