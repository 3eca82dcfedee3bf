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
  int Points = 2048;  // grid points evaluated together
  int Cells = 8192;  // cells sorted together
};

// Work that the helper threads of TWorkers take parts of while it is shared
// with them: each call of HelpOnce does one part, and says whether it found
// one. It must not throw.
class TSharedWork {
public:
  virtual bool HelpOnce(int helper) = 0;

protected:
  ~TSharedWork() = default;
};

// The threads a renderer's runs may use. With one thread everything runs on
// the calling thread as it always has, and no thread is started; with more,
// there are two kinds of helpers, both started when the workers are made,
// so that no run pays for starting them:
// - oneTBB's pool, in an arena of that many threads that this object owns,
//   so that two renderers never share or resize each other's pool; the
//   cell sort and the bands of a picture run there (ForEach, Execute);
// - helper threads of their own that take parts of one shared work, the
//   walk's blocks planned ahead (Share, Wake). They sleep whenever no part
//   is left, rather than spin as oneTBB's workers do after their work, so
//   that a walk whose parts come too seldom to pay costs no CPU time.
class TWorkers {
public:
  // A count below 1 is taken as 1. No more threads are started than oneTBB
  // would lend (TThreadAllowance).
  explicit TWorkers(int threads, TWorkGrain grain = {});
  ~TWorkers();
  TWorkers(const TWorkers&) = delete;
  TWorkers& operator=(const TWorkers&) = delete;

  int Count() const { return Threads; }
  // The helper threads that take parts of the shared work: one less than
  // the threads the process may use, none with one thread.
  int Helpers() const;
  const TWorkGrain& Grain() const { return GrainSize; }
  // Takes effect from the next run on.
  void SetGrain(TWorkGrain grain) { GrainSize = grain; }

  // Calls task(0) .. task(count - 1), in parallel where there is more than
  // one thread; returns when all have returned. The tasks must not throw.
  void ForEach(int count, const std::function<void(int)>& task) const;
  // Calls work inside the arena, where oneTBB's own parallel algorithms
  // (as the cell sort uses them) take their threads from it; on the calling
  // thread alone with one thread.
  void Execute(const std::function<void()>& work) const;

  // The helpers take parts of `work` from now on, whenever woken; one work
  // at a time is shared.
  void Share(TSharedWork& work) const;
  // Returns once no helper is inside `work` any more, and none enters it.
  void Unshare(TSharedWork& work) const;
  // Tells the sleeping helpers that the shared work has new parts. Cheap
  // while they are awake.
  void Wake() const;

private:
  struct TArena;
  struct TCrew;
  void StartPool();
  int Threads = 1;
  TWorkGrain GrainSize;
  std::unique_ptr<TArena> Arena;
  std::unique_ptr<TCrew> Crew;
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
