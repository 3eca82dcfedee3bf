#include "render/Cells.h"

#include <utility>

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

void SortCells(int lo, int hi) {
  // Each pass partitions [lo, hi]; the two parts are independent, so sorting
  // the smaller one first by recursion and the larger one by the loop leaves
  // the same order as sorting left before right, with a stack of at most
  // log2(n) frames.
  while (lo < hi) {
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

    if (j - lo < hi - i) {
      if (lo < j) SortCells(lo, j);
      lo = i;
    } else {
      if (i < hi) SortCells(i, hi);
      hi = j;
    }
  }
}
