// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "render/BlockPartition.h"

namespace {

struct TKeyPattern {
  const char* Name;
  std::function<double(int i, int n, std::mt19937& random)> Key;
};

// Keys that put the crossing of the scans in every place a block can leave
// it: random, few distinct values, all equal, runs already in order or
// reversed, the pivot's value everywhere but the ends, and keys that
// compare false with everything.
const TKeyPattern Patterns[] = {
    {"random", [](int, int, std::mt19937& r) { return std::uniform_real_distribution<double>(0, 1)(r); }},
    {"three values", [](int, int, std::mt19937& r) { return static_cast<double>(r() % 3); }},
    {"all equal", [](int, int, std::mt19937&) { return 5.0; }},
    {"ascending", [](int i, int, std::mt19937&) { return static_cast<double>(i); }},
    {"descending", [](int i, int n, std::mt19937&) { return static_cast<double>(n - i); }},
    {"zero and minus zero", [](int i, int, std::mt19937&) { return i % 3 == 0 ? -0.0 : 0.0; }},
    {"equal but the ends", [](int i, int n, std::mt19937&) { return i == 0 ? 9.0 : i == n - 1 ? -9.0 : 1.0; }},
    {"sawtooth", [](int i, int, std::mt19937&) { return static_cast<double>(i % 131); }},
    {"some NaN",
     [](int, int, std::mt19937& r) {
       return r() % 5 == 0 ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(r() % 7);
     }},
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One pass in blocks against one pass key by key over the same keys: the
// same keys and numbers in every place (equal keys told apart by their
// numbers and bits) and the same two parts.
TEST(BlockPartition, MakesThePlainPassExchanges) {
  std::mt19937 random(2026);
  for (const TKeyPattern& pattern : Patterns) {
    for (const int n : {1, 2, 3, 63, 64, 127, 128, 129, 255, 256, 257, 300, 1000, 4099}) {
      for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(testing::Message() << pattern.Name << ", " << n << " keys, trial " << trial);
        // A margin either side that neither pass may touch.
        const int lo = 2;
        const int hi = lo + n - 1;
        std::vector<double> plainKeys(static_cast<std::size_t>(n + 4), -77.0);
        std::vector<std::int32_t> plainOrder(plainKeys.size(), -1);
        for (int i = 0; i < n; ++i) {
          plainKeys[static_cast<std::size_t>(lo + i)] = pattern.Key(i, n, random);
          plainOrder[static_cast<std::size_t>(lo + i)] = i;
        }
        std::vector<double> blockKeys = plainKeys;
        std::vector<std::int32_t> blockOrder = plainOrder;

        const TParts plain = PartitionKeyByKey(plainKeys.data(), plainOrder.data(), lo, hi);
        const TParts blocks = PartitionInBlocks(blockKeys.data(), blockOrder.data(), lo, hi);

        EXPECT_EQ(blocks.LeftLast, plain.LeftLast);
        EXPECT_EQ(blocks.RightFirst, plain.RightFirst);
        for (std::size_t i = 0; i < plainKeys.size(); ++i) {
          ASSERT_EQ(blockOrder[i], plainOrder[i]) << "at " << i;
          ASSERT_TRUE(SameBits(blockKeys[i], plainKeys[i])) << "at " << i;
        }
      }
    }
  }
}

}  // namespace
