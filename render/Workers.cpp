// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Workers.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <thread>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>
#include <tbb/task_arena.h>

struct TWorkers::TArena {
  explicit TArena(int threads) : Arena(threads) {}
  tbb::task_arena Arena;
};

namespace {

// What the pool's tasks and the thread that waits for them hand over: one
// tag for every part, since a worker must take over before it reads
// anything of its part, even which workers sent it.
const char PoolTag = 0;

// The original of a copy, once the thread making the copy has taken over
// what was handed to it.
const std::function<void(int)>* TakenTask(const std::function<void(int)>* const& task) {
  TakeOver(&PoolTag);
  return task;
}

// The body of ForEach's parallel loop. oneTBB copies it into each task it
// spawns, on whichever thread splits the range, inside libtbb.so where the
// sanitizer does not see the hand-over: every copy takes over before it
// reads its original and hands over once it is made.
struct TPartRunner {
  explicit TPartRunner(const std::function<void(int)>& task) : Task(&task) {}
  TPartRunner(const TPartRunner& other) : Task(TakenTask(other.Task)) { HandOver(&PoolTag); }
  TPartRunner& operator=(const TPartRunner&) = delete;
  ~TPartRunner() = default;

  void operator()(const tbb::blocked_range<int>& range) const {
    TakeOver(&PoolTag);
    for (int i = range.begin(); i < range.end(); ++i) (*Task)(i);
    HandOver(&PoolTag);
  }

  const std::function<void(int)>* Task;
};

// A helper of Alongside as a task of the pool. oneTBB copies it into the
// task inside its own code, after the thread that makes the task handed
// over; like TPartRunner, every copy takes over before it reads its
// original and hands over once it is made.
struct THelperRunner {
  THelperRunner(const std::function<void(int)>& helper, int index) : Helper(&helper), Index(index) {}
  THelperRunner(const THelperRunner& other) : Helper(TakenTask(other.Helper)), Index(other.Index) {
    HandOver(&PoolTag);
  }
  THelperRunner& operator=(const THelperRunner&) = delete;
  ~THelperRunner() = default;

  void operator()() const {
    TakeOver(&PoolTag);
    (*Helper)(Index);
    HandOver(&PoolTag);
  }

  const std::function<void(int)>* Helper;
  int Index;
};

}  // namespace

TWorkers::TWorkers(int threads, TWorkGrain grain) : Threads(threads < 1 ? 1 : threads), GrainSize(grain) {}

void TWorkers::PrepareFor(double gridPoints) const {
  if (gridPoints >= GrainSize.Points) Pool();
}

TWorkers::TArena* TWorkers::Pool() const {
  if (Threads == 1) return nullptr;
  if (!Arena) {
    Arena = std::make_unique<TArena>(Threads);
    StartPool();
  }
  return Arena.get();
}

void TWorkers::StartPool() const {
  // oneTBB starts its workers when an arena first has work for them; left
  // to the first run, their start would fall within its timed span. Each
  // part waits, briefly, until the threads the pool lends have all come.
  const int lent = std::min(Threads, static_cast<int>(tbb::global_control::active_value(
                                         tbb::global_control::max_allowed_parallelism)));
  if (lent < 2) return;
  std::atomic<int> arrived{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  ForEach(lent, [&](int) {
    arrived.fetch_add(1);
    while (arrived.load() < lent && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  });
}

TWorkers::~TWorkers() = default;

void TWorkers::ForEach(int count, const std::function<void(int)>& task) const {
  TArena* const pool = count < 2 ? nullptr : Pool();
  if (!pool) {
    for (int i = 0; i < count; ++i) task(i);
    return;
  }
  HandOver(&PoolTag);
  pool->Arena.execute([&] {
    // One task per index: the callers hand out parts large enough to pay
    // for a task each.
    tbb::parallel_for(tbb::blocked_range<int>(0, count, 1), TPartRunner(task), tbb::simple_partitioner());
  });
  TakeOver(&PoolTag);
}

TSideBySide SideBySideOn(const TWorkers& workers) {
  return [&workers](int count, const std::function<void(int)>& task) { workers.ForEach(count, task); };
}

void TWorkers::Execute(const std::function<void()>& work) const {
  TArena* const pool = Pool();
  if (!pool) {
    work();
    return;
  }
  HandOver(this);
  pool->Arena.execute([&] {
    TakeOver(this);
    work();
    HandOver(this);
  });
  TakeOver(this);
}

void TWorkers::Alongside(const std::function<void()>& lead, const std::function<void(int)>& helper) const {
  TArena* const pool = Pool();
  if (!pool) {
    lead();
    return;
  }
  HandOver(&PoolTag);
  pool->Arena.execute([&] {
    tbb::task_group helpers;
    for (int i = 0; i < Threads - 1; ++i) helpers.run(THelperRunner(helper, i));
    lead();
    helpers.wait();
  });
  TakeOver(&PoolTag);
}

struct TThreadAllowance::TControl {
  explicit TControl(int threads)
      : Control(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads)) {}
  tbb::global_control Control;
};

TThreadAllowance::TThreadAllowance(int threads) {
  if (threads > AllCores()) Control = std::make_unique<TControl>(threads);
}

TThreadAllowance::~TThreadAllowance() = default;

int AllCores() { return tbb::info::default_concurrency(); }

std::string ReadThreadCount(const std::string& text, int& threads) {
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > MostThreads)
    return "must be a whole number from 1 to " + std::to_string(MostThreads) + ", not " + text;
  threads = count;
  return {};
}
