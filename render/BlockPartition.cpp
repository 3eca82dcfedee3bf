// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BlockPartition.h"

#include <algorithm>
#include <utility>

namespace {

void Exchange(double* keys, std::int32_t* order, int p, int q) {
  std::swap(keys[p], keys[q]);
  std::swap(order[p], order[q]);
}

// How many keys a scan reads before the exchanges take up where it stopped:
// enough that a block's bookkeeping is small against its reading, few
// enough that its keys are still in the nearest cache when exchanged.
constexpr int BlockKeys = 128;

// Where one scan stops, noted for a block of keys, and the next stop that
// has not been exchanged yet.
struct TStops {
  int Position[BlockKeys];
  int Count = 0;
  int Next = 0;

  bool Empty() const { return Next == Count; }
};

}  // namespace

TParts PartitionKeyByKey(double* keys, std::int32_t* order, int lo, int hi) {
  int i = lo;
  int j = hi;
  const double pivot = keys[lo + (hi - lo) / 2];
  do {
    while (keys[i] < pivot) ++i;
    while (pivot < keys[j]) --j;
    if (i <= j) {
      Exchange(keys, order, i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  return {j, i};
}

// Why the stops can be noted ahead of the exchanges: the plain pass only
// ever exchanges keys the scans have passed, so each scan reads the keys as
// they were before the pass, up to where the other scan last exchanged. Its
// k-th exchange therefore pairs the k-th stop from the left with the k-th
// from the right, as long as the first lies at or before the second. Once
// they cross, the left scan ends at its next stop or at the place of the
// last right exchange (which now holds a key not below the pivot), whichever
// comes first, and the right scan likewise.
TParts PartitionInBlocks(double* keys, std::int32_t* order, int lo, int hi) {
  const double pivot = keys[lo + (hi - lo) / 2];
  TStops left;
  TStops right;
  int leftScan = lo;
  int rightScan = hi;
  // The places of the last exchange: none yet, so the ends of the range.
  // The first pair always exists, since the pivot's own key stops both
  // scans.
  int lastLeft = lo - 1;
  int lastRight = hi + 1;
  for (;;) {
    // Neither scan reads at or past the other's last exchange: those keys
    // have moved, and no stop there could be exchanged.
    while (left.Empty() && leftScan < lastRight) {
      const int count = std::min(BlockKeys, lastRight - leftScan);
      left.Count = 0;
      left.Next = 0;
      for (int t = 0; t < count; ++t) {
        left.Position[left.Count] = leftScan + t;
        left.Count += static_cast<int>(!(keys[leftScan + t] < pivot));
      }
      leftScan += count;
    }
    while (right.Empty() && rightScan > lastLeft) {
      const int count = std::min(BlockKeys, rightScan - lastLeft);
      right.Count = 0;
      right.Next = 0;
      for (int t = 0; t < count; ++t) {
        right.Position[right.Count] = rightScan - t;
        right.Count += static_cast<int>(!(pivot < keys[rightScan - t]));
      }
      rightScan -= count;
    }
    // A stop noted before the other scan's last exchange moved past it
    // counts as that exchange's place.
    const int i = left.Empty() ? lastRight : std::min(left.Position[left.Next], lastRight);
    const int j = right.Empty() ? lastLeft : std::max(right.Position[right.Next], lastLeft);
    if (i > j) return {j, i};
    Exchange(keys, order, i, j);
    if (i == j) return {j - 1, i + 1};
    lastLeft = i;
    lastRight = j;
    ++left.Next;
    ++right.Next;
  }
}
