// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "graphics/SideBySide.h"

// The least work worth a task of its own: below it, handing work to the
// pool costs more than doing it on the thread at hand. The tests and
// fuzzers take a finer grain so that small grids are split as well.
struct TWorkGrain {
  int Points = 2048;  // grid points evaluated together; also the least grid whose slabs go side by side
  int Cells = 8192;  // cells sorted together
};

// The threads a renderer's runs may use. With one thread everything runs on
// the calling thread as it always has, and no pool is made; with more, the
// work that does not depend on order (the cell sort, the bands of a
// picture, the slab walks of a Layers sweep) runs in oneTBB's pool, in an
// arena of that many threads that this object owns, so that two renderers
// never share or resize each other's pool. The pool is made, and its
// threads started, only once work needs it: a run at or above the grain
// starts it before its timed span (PrepareFor), so that no run's time pays
// for starting it, and a program whose runs all stay below the grain never
// maps oneTBB's pool at all. Work beside the runs starts it at its first
// call that splits.
class TWorkers {
public:
  // A count below 1 is taken as 1.
  explicit TWorkers(int threads, TWorkGrain grain = {});
  ~TWorkers();
  TWorkers(const TWorkers&) = delete;
  TWorkers& operator=(const TWorkers&) = delete;

  int Count() const { return Threads; }
  const TWorkGrain& Grain() const { return GrainSize; }
  // Takes effect from the next run on.
  void SetGrain(TWorkGrain grain) { GrainSize = grain; }
  // Starts the pool for a run of about `gridPoints` grid points, if it is
  // at or above the grain's points and the pool has not started yet.
  void PrepareFor(double gridPoints) const;
  // Whether the pool has been made.
  bool PoolStarted() const { return Arena != nullptr; }

  // Calls task(0) .. task(count - 1), in parallel where there is more than
  // one thread; returns when all have returned. The tasks must not throw.
  // Like Execute and Alongside, it starts the pool if it has not started,
  // and is called by one thread at a time.
  void ForEach(int count, const std::function<void(int)>& task) const;
  // Calls work inside the arena, where oneTBB's own parallel algorithms
  // (as the cell sort uses them) take their threads from it; on the calling
  // thread alone with one thread.
  void Execute(const std::function<void()>& work) const;
  // Calls lead() on the calling thread while helper(0) .. helper(Count() - 2)
  // run on the pool's threads; returns when all have returned. The pool may
  // lend fewer threads than asked, or none: a helper it has not started by
  // the time lead() returns then runs on the calling thread, after lead().
  // So lead() must never wait for a helper that has not begun its work, and
  // a helper must end by itself once lead() has returned. With one thread,
  // lead() alone runs. Neither may throw.
  void Alongside(const std::function<void()>& lead, const std::function<void(int)>& helper) const;

private:
  struct TArena;
  // The arena, made and its threads started on first use with more than
  // one thread; null with one.
  TArena* Pool() const;
  void StartPool() const;
  int Threads = 1;
  TWorkGrain GrainSize;
  mutable std::unique_ptr<TArena> Arena;
};

// The workers as the lower layers take a pool: tasks side by side on their
// threads (TWorkers::ForEach). The workers must outlive what this returns.
TSideBySide SideBySideOn(const TWorkers& workers);

// oneTBB lends a process no more threads than it has cores, and says so on
// standard error when an arena asks for more. A program asked for more (to
// see what too many threads cost) holds one of these while its runs go on;
// for a count within the cores it does nothing. While several are held, the
// smallest count is the process's limit.
class TThreadAllowance {
public:
  explicit TThreadAllowance(int threads);
  ~TThreadAllowance();
  TThreadAllowance(const TThreadAllowance&) = delete;
  TThreadAllowance& operator=(const TThreadAllowance&) = delete;

private:
  struct TControl;
  std::unique_ptr<TControl> Control;
};

// The hand-over of work between threads as ThreadSanitizer is to see it.
// oneTBB hands a task to another thread inside libtbb.so, which is not built
// with the sanitizer, so that the writes of the thread that made the work
// before it (and of the task, before the wait for it ended) look
// unsynchronised to the sanitizer. HandOver(tag) before a task is passed on
// and at its end, TakeOver(tag) at its start and after the wait, with the
// same tag, state the order the pool keeps. Nothing outside the sanitizer.
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
inline void HandOver(const void* tag) { __tsan_release(const_cast<void*>(tag)); }
inline void TakeOver(const void* tag) { __tsan_acquire(const_cast<void*>(tag)); }
#else
inline void HandOver(const void*) {}
inline void TakeOver(const void*) {}
#endif

// The threads of the machine: what a run uses when nothing else is asked.
int AllCores();

// The most threads a run takes: far beyond any machine's cores, and few
// enough that a mistyped count does not exhaust the system's threads.
inline constexpr int MostThreads = 256;

// Reads a thread count as the programs take it (vantora-render --threads,
// the desktop's VANTORA_THREADS): a whole number from 1 to MostThreads,
// nothing around it. Returns the text that says what is wrong, empty when
// `threads` was set.
std::string ReadThreadCount(const std::string& text, int& threads);
