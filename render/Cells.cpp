#include "render/Cells.h"

#include <utility>

TCell Cells[CellCapacity];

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
