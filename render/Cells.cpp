// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Cells.h"

#include <utility>

#include <tbb/parallel_invoke.h>

#ifdef __linux__
#include <sys/mman.h>
#endif

// Aligned to a huge page, so that the kernel can back the store with a few
// huge pages instead of five thousand small ones: each first touch of a page
// is a fault, and the first Sort run would spend most of its fill on them.
alignas(2 * 1024 * 1024) TCell Cells[CellCapacity];

void PrepareCellStore() {
#ifdef __linux__
  // Advice only: where huge pages are not to be had, the store works as is.
  static const int Advised = madvise(Cells, sizeof Cells, MADV_HUGEPAGE);
  static_cast<void>(Advised);
#endif
}

namespace {

// The bounds of the two parts a partition leaves: [lo, LeftLast] and
// [RightFirst, hi], with the cells between them equal to the pivot.
struct TParts {
  int LeftLast;
  int RightFirst;
};

// One partition-exchange pass over [lo, hi] around the middle key.
TParts Partition(int lo, int hi) {
  int i = lo;
  int j = hi;
  const double pivot = Cells[lo + (hi - lo) / 2].Key;
  do {
    while (Cells[i].Key < pivot) ++i;
    while (pivot < Cells[j].Key) --j;
    if (i <= j) {
      std::swap(Cells[i], Cells[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  return {j, i};
}

// Each pass partitions [lo, hi]; the two parts are independent, so sorting
// them side by side, or the smaller one first by recursion and the larger
// one by the loop, leaves the same order as sorting left before right. The
// stack holds at most log2(n) frames. Parts of fewer than `fewestCells`
// cells are sorted by the thread that partitioned them.
template <bool SideBySide>
void SortParts(int lo, int hi, int fewestCells) {
  while (lo < hi) {
    // Named copies rather than a structured binding: the lambdas below
    // capture them, which clang before 16 does not allow for a binding.
    const TParts parts = Partition(lo, hi);
    const int j = parts.LeftLast;
    const int i = parts.RightFirst;
    if constexpr (SideBySide) {
      if (j - lo >= fewestCells && hi - i >= fewestCells) {
        const auto sortLeft = [lo, j, fewestCells] {
          TakeOver(Cells);
          SortParts<true>(lo, j, fewestCells);
          HandOver(Cells);
        };
        const auto sortRight = [i, hi, fewestCells] {
          TakeOver(Cells);
          SortParts<true>(i, hi, fewestCells);
          HandOver(Cells);
        };
        HandOver(Cells);
        tbb::parallel_invoke(sortLeft, sortRight);
        TakeOver(Cells);
        return;
      }
    }
    if (j - lo < hi - i) {
      if (lo < j) SortParts<SideBySide>(lo, j, fewestCells);
      lo = i;
    } else {
      if (i < hi) SortParts<SideBySide>(i, hi, fewestCells);
      hi = j;
    }
  }
}

}  // namespace

void SortCells(int lo, int hi) { SortParts<false>(lo, hi, 0); }

void SortCells(int lo, int hi, const TWorkers& workers) {
  // A store too small for two parts worth a task each is sorted on this
  // thread alone, without waking the pool.
  const int fewestCells = workers.Grain().Cells;
  if (workers.Count() == 1 || hi - lo < 2 * fewestCells) {
    SortCells(lo, hi);
    return;
  }
  // parallel_invoke takes its threads from the arena it is called in.
  workers.Execute([lo, hi, fewestCells] { SortParts<true>(lo, hi, fewestCells); });
}
