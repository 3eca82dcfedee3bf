// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Workers.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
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

}  // namespace

// The helper threads of one TWorkers. Each sleeps until woken, then takes
// parts of the shared work until none is left, and sleeps again. Wake is
// called for every new part, so it must cost next to nothing while the
// helpers are busy: it locks only when one of them sleeps, and a helper
// counts itself asleep before it looks for new parts one last time, so that
// no wake-up is lost between the two.
struct TWorkers::TCrew {
  explicit TCrew(int helpers) {
    Threads.reserve(static_cast<std::size_t>(helpers));
    for (int helper = 0; helper < helpers; ++helper) Threads.emplace_back([this, helper] { Help(helper); });
  }

  ~TCrew() {
    {
      const std::lock_guard lock(Mutex);
      Quit = true;
    }
    Woken.notify_all();
    for (std::thread& thread : Threads) thread.join();
  }

  void Help(int helper) {
    std::unique_lock lock(Mutex);
    while (!Quit) {
      const unsigned seen = Generation.load();
      if (TSharedWork* const work = Work) {
        ++Inside;
        lock.unlock();
        while (work->HelpOnce(helper)) {
        }
        lock.lock();
        if (--Inside == 0) Left.notify_all();
      }
      Sleepers.fetch_add(1);
      Woken.wait(lock, [&] { return Quit || Generation.load() != seen; });
      Sleepers.fetch_sub(1);
    }
  }

  void Wake() {
    Generation.fetch_add(1);
    if (Sleepers.load() == 0) return;
    // Taking the lock waits for a helper between counting itself asleep
    // and waiting, so that it hears this.
    { const std::lock_guard lock(Mutex); }
    Woken.notify_all();
  }

  std::mutex Mutex;
  std::condition_variable Woken;
  std::condition_variable Left;
  std::atomic<unsigned> Generation{0};  // counts the wake-ups
  std::atomic<int> Sleepers{0};
  TSharedWork* Work = nullptr;  // guarded by Mutex
  int Inside = 0;               // helpers inside Work, guarded by Mutex
  bool Quit = false;            // guarded by Mutex
  std::vector<std::thread> Threads;
};

namespace {

// The threads oneTBB lends the process: its cores, or what a
// TThreadAllowance allows.
int LendableThreads() {
  return static_cast<int>(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

}  // namespace

TWorkers::TWorkers(int threads, TWorkGrain grain) : Threads(threads < 1 ? 1 : threads), GrainSize(grain) {
  if (Threads == 1) return;
  Arena = std::make_unique<TArena>(Threads);
  StartPool();
  const int helpers = std::min(Threads, LendableThreads()) - 1;
  if (helpers > 0) Crew = std::make_unique<TCrew>(helpers);
}

TWorkers::~TWorkers() = default;

void TWorkers::StartPool() {
  // oneTBB starts its workers when an arena first has work for them; left
  // to the first run, their start would fall within its timed span. Each
  // task waits, briefly, until the threads the pool lends have all come.
  const int lent = std::min(Threads, LendableThreads());
  if (lent < 2) return;
  std::atomic<int> arrived{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  ForEach(lent, [&](int) {
    arrived.fetch_add(1);
    while (arrived.load() < lent && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  });
}

int TWorkers::Helpers() const { return Crew ? static_cast<int>(Crew->Threads.size()) : 0; }

void TWorkers::Share(TSharedWork& work) const {
  if (!Crew) return;
  {
    const std::lock_guard lock(Crew->Mutex);
    assert(Crew->Work == nullptr && "one work at a time is shared");
    Crew->Work = &work;
  }
  Crew->Wake();
}

void TWorkers::Unshare(TSharedWork& work) const {
  if (!Crew) return;
  std::unique_lock lock(Crew->Mutex);
  if (Crew->Work == &work) Crew->Work = nullptr;
  Crew->Left.wait(lock, [&] { return Crew->Inside == 0; });
}

void TWorkers::Wake() const {
  if (Crew) Crew->Wake();
}

void TWorkers::ForEach(int count, const std::function<void(int)>& task) const {
  if (!Arena || count < 2) {
    for (int i = 0; i < count; ++i) task(i);
    return;
  }
  HandOver(&PoolTag);
  Arena->Arena.execute([&] {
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
  if (!Arena) {
    work();
    return;
  }
  HandOver(this);
  Arena->Arena.execute([&] {
    TakeOver(this);
    work();
    HandOver(this);
  });
  TakeOver(this);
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
