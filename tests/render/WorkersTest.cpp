// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "render/Workers.h"

namespace {

// Parts that are nothing but counted, with the threads that did them.
class TCountedParts final : public TSharedWork {
public:
  bool HelpOnce(int) override {
    int left = Left.load();
    do {
      if (left == 0) return false;
    } while (!Left.compare_exchange_weak(left, left - 1));
    if (std::this_thread::get_id() == Owner) ++OnTheOwnersThread;
    Done.fetch_add(1);
    return true;
  }

  // Waits, for a while, until `parts` parts are done.
  bool DoneBy(int parts) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Done.load() < parts && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    return Done.load() == parts;
  }

  const std::thread::id Owner = std::this_thread::get_id();
  std::atomic<int> Left{0};
  std::atomic<int> Done{0};
  std::atomic<int> OnTheOwnersThread{0};
};

TEST(Workers, OneThreadStartsNoHelper) {
  const TWorkers workers(1);
  EXPECT_EQ(workers.Helpers(), 0);
  TCountedParts parts;
  workers.Share(parts);
  parts.Left = 3;
  workers.Wake();
  workers.Unshare(parts);
  EXPECT_EQ(parts.Done.load(), 0);
}

TEST(Workers, HelpersTakeTheSharedPartsWheneverWokenAndNoneAfterUnshare) {
  const TWorkers workers(2);
  // An emulated run, held to one processor, is lent no second thread.
  if (workers.Helpers() == 0) GTEST_SKIP() << "no second thread is lent here";
  EXPECT_EQ(workers.Helpers(), 1);
  TCountedParts parts;
  workers.Share(parts);
  // The helper sleeps between the rounds; a wake-up lost between its
  // last look for parts and its sleep would leave a part undone.
  for (int round = 1; round <= 300; ++round) {
    parts.Left.fetch_add(1);
    workers.Wake();
    ASSERT_TRUE(parts.DoneBy(round)) << "round " << round;
  }
  parts.Left.fetch_add(1000);
  workers.Wake();
  EXPECT_TRUE(parts.DoneBy(1300));
  EXPECT_EQ(parts.OnTheOwnersThread.load(), 0);
  workers.Unshare(parts);
  parts.Left = 5;
  workers.Wake();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(parts.Done.load(), 1300) << "a helper took a part of work no longer shared";
}

}  // namespace
