// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Cells.h"

#include <cstdint>
#include <new>
#include <utility>

#include <tbb/parallel_invoke.h>

#include "render/BlockPartition.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Asks for large pages over the first `bytes` of an array that starts on a
// large page, for each large page of which they fill at least a quarter. A
// large page is zeroed whole at its first touch, which costs about as much
// as faulting in a few dozen small pages, so a run that uses only a little
// of one is better served by small pages. The advice never reaches past
// the array's own large pages: the next array starts on the next one.
void AdviseLargePages([[maybe_unused]] void* array, std::size_t bytes) {
  const std::size_t large = (bytes + HugePageBytes * 3 / 4) / HugePageBytes * HugePageBytes;
  if (large == 0) return;
  // Advice only: where large pages are not to be had, the store works as is.
  static_cast<void>(madvise(array, large, MADV_HUGEPAGE));
}

// Has the kernel supply the pages under the first `bytes` of an array at
// once, as the first touches would one at a time, where it can; after the
// advice, so that it supplies large pages where advised.
void SupplyPages([[maybe_unused]] void* array, std::size_t bytes) {
  if (bytes == 0) return;
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  static_cast<void>(madvise(array, (bytes + page - 1) / page * page, MADV_POPULATE_WRITE));
#endif
}

void PrepareArray(void* array, std::size_t bytes) {
  AdviseLargePages(array, bytes);
  SupplyPages(array, bytes);
}

}  // namespace

TCellMemory::~TCellMemory() {
  if (Mapping != nullptr) munmap(Mapping, MappedBytes);
}

TCellStore& TCellMemory::Store() {
  if (Cells != nullptr) return *Cells;
  // A large page more than the store, for the store to start on one.
  const std::size_t bytes = sizeof(TCellStore) + HugePageBytes;
  void* const mapping = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  Mapping = mapping;
  MappedBytes = bytes;
  const std::uintptr_t start =
      (reinterpret_cast<std::uintptr_t>(mapping) + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
  // The arrays are plain numbers; the mapping's zeros are their values.
  Cells = reinterpret_cast<TCellStore*>(start);
  return *Cells;
}

void PrepareCellStore(TCellStore& store, int cells, bool coloured) {
  const auto count = static_cast<std::size_t>(cells);
  PrepareArray(store.Cell, count * sizeof(TCell));
  PrepareArray(store.Keys, count * sizeof(double));
  PrepareArray(store.Order, count * sizeof(std::int32_t));
  if (coloured) PrepareArray(store.Colours, count * sizeof(double));
}

namespace {

// Below this many keys a partition scans key by key: its keys fit in the
// nearest cache and its scans are short, so noting stops in blocks does not
// pay for its bookkeeping.
constexpr int FewestKeysInBlocks = 32;

// The partition pass of the sort; both ways leave the same exchanges.
enum class TScans : bool { KeyByKey, InBlocks };

template <TScans Scans>
TParts Partition(TCellStore& store, int lo, int hi) {
  if (Scans == TScans::InBlocks && hi - lo + 1 >= FewestKeysInBlocks)
    return PartitionInBlocks(store.Keys, store.Order, lo, hi);
  return PartitionKeyByKey(store.Keys, store.Order, lo, hi);
}

// What the sort hands from thread to thread is marked on this tag rather
// than on the store: a task must take the hand-over before it reads
// anything of its lambda, the store it captured included.
const char SortTag = 0;

// Each pass partitions [lo, hi]; the two parts are independent, so sorting
// them side by side, or the smaller one first by recursion and the larger
// one by the loop, leaves the same order as sorting left before right. The
// stack holds at most log2(n) frames. Parts of fewer than `fewestCells`
// cells are sorted by the thread that partitioned them.
template <bool SideBySide, TScans Scans = TScans::InBlocks>
void SortParts(TCellStore& store, int lo, int hi, int fewestCells) {
  while (lo < hi) {
    // Named copies rather than a structured binding: the lambdas below
    // capture them, which clang before 16 does not allow for a binding.
    const TParts parts = Partition<Scans>(store, lo, hi);
    const int j = parts.LeftLast;
    const int i = parts.RightFirst;
    if constexpr (SideBySide) {
      if (j - lo >= fewestCells && hi - i >= fewestCells) {
        const auto sortLeft = [&store, lo, j, fewestCells] {
          TakeOver(&SortTag);
          SortParts<true>(store, lo, j, fewestCells);
          HandOver(&SortTag);
        };
        const auto sortRight = [&store, i, hi, fewestCells] {
          TakeOver(&SortTag);
          SortParts<true>(store, i, hi, fewestCells);
          HandOver(&SortTag);
        };
        HandOver(&SortTag);
        tbb::parallel_invoke(sortLeft, sortRight);
        TakeOver(&SortTag);
        return;
      }
    }
    if (j - lo < hi - i) {
      if (lo < j) SortParts<SideBySide, Scans>(store, lo, j, fewestCells);
      lo = i;
    } else {
      if (i < hi) SortParts<SideBySide, Scans>(store, i, hi, fewestCells);
      hi = j;
    }
  }
}

}  // namespace

void SortCells(TCellStore& store, int lo, int hi) { SortParts<false>(store, lo, hi, 0); }

void SortCellsKeyByKey(TCellStore& store, int lo, int hi) {
  SortParts<false, TScans::KeyByKey>(store, lo, hi, 0);
}

void SortCells(TCellStore& store, int lo, int hi, const TWorkers& workers) {
  // A store too small for two parts worth a task each is sorted on this
  // thread alone, without waking the pool.
  const int fewestCells = workers.Grain().Cells;
  if (workers.Count() == 1 || hi - lo < 2 * fewestCells) {
    SortCells(store, lo, hi);
    return;
  }
  // parallel_invoke takes its threads from the arena it is called in.
  workers.Execute([&store, lo, hi, fewestCells] { SortParts<true>(store, lo, hi, fewestCells); });
}
