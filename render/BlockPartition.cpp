// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BlockPartition.h"

#include <algorithm>
#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

void Exchange(double* keys, std::int32_t* order, int p, int q) {
  std::swap(keys[p], keys[q]);
  std::swap(order[p], order[q]);
}

// A scan reads a block of up to 64 keys at a time and notes its stops as
// the bits of a word, which the exchanges then take in order.
constexpr int BlockKeys = 64;
using TStops = std::uint64_t;

// Bit t set where keys[t] is not below the pivot (the left scan's stops),
// for t below `count`.
TStops NotBelow(const double* keys, int count, double pivot) {
  TStops stops = 0;
#if defined(__SSE2__)
  if (count == BlockKeys) {
    // Two keys a comparison; "not less than" is true for NaN, as the scan
    // stops there.
    const __m128d against = _mm_set1_pd(pivot);
    for (int t = 0; t < BlockKeys; t += 2)
      stops |= static_cast<TStops>(_mm_movemask_pd(_mm_cmpnlt_pd(_mm_loadu_pd(keys + t), against))) << t;
    return stops;
  }
#endif
  for (int t = 0; t < count; ++t) stops |= static_cast<TStops>(!(keys[t] < pivot)) << t;
  return stops;
}

// Bit t set where keys[t] is not above the pivot (the right scan's stops).
TStops NotAbove(const double* keys, int count, double pivot) {
  TStops stops = 0;
#if defined(__SSE2__)
  if (count == BlockKeys) {
    const __m128d against = _mm_set1_pd(pivot);
    for (int t = 0; t < BlockKeys; t += 2)
      stops |= static_cast<TStops>(_mm_movemask_pd(_mm_cmpnlt_pd(against, _mm_loadu_pd(keys + t)))) << t;
    return stops;
  }
#endif
  for (int t = 0; t < count; ++t) stops |= static_cast<TStops>(!(pivot < keys[t])) << t;
  return stops;
}

// The left scan takes its stops from the lowest bit up, the right one from
// the highest down.
int TakeLowest(TStops& stops) {
  const int bit = std::countr_zero(stops);
  stops &= stops - 1;
  return bit;
}

int TakeHighest(TStops& stops) {
  const int bit = BlockKeys - 1 - std::countl_zero(stops);
  stops ^= TStops{1} << bit;
  return bit;
}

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
  // The stops noted and not yet exchanged: bit t of leftStops stands for
  // the key at leftBase + t, of rightStops for the one at rightBase + t.
  TStops leftStops = 0;
  TStops rightStops = 0;
  int leftBase = lo;
  int rightBase = hi;
  // The next key each scan reads.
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
    while (leftStops == 0 && leftScan < lastRight) {
      const int count = std::min(BlockKeys, lastRight - leftScan);
      leftBase = leftScan;
      leftStops = NotBelow(keys + leftBase, count, pivot);
      leftScan += count;
    }
    while (rightStops == 0 && rightScan > lastLeft) {
      const int count = std::min(BlockKeys, rightScan - lastLeft);
      rightBase = rightScan - count + 1;
      rightStops = NotAbove(keys + rightBase, count, pivot);
      rightScan = rightBase - 1;
    }
    if (leftStops != 0 && rightStops != 0 && leftScan <= rightScan + 1) {
      // The keys the scans have read do not meet, so every left stop lies
      // before every right one: as many exchanges as the fewer stops.
      for (int pairs = std::min(std::popcount(leftStops), std::popcount(rightStops)); pairs > 0; --pairs) {
        lastLeft = leftBase + TakeLowest(leftStops);
        lastRight = rightBase + TakeHighest(rightStops);
        Exchange(keys, order, lastLeft, lastRight);
      }
      continue;
    }
    // Near where the scans cross, a pair at a time. A stop noted before the
    // other scan's last exchange moved past it counts as that exchange's
    // place.
    const int i = leftStops == 0 ? lastRight : std::min(leftBase + std::countr_zero(leftStops), lastRight);
    const int j =
        rightStops == 0 ? lastLeft : std::max(rightBase + BlockKeys - 1 - std::countl_zero(rightStops), lastLeft);
    if (i > j) return {j, i};
    Exchange(keys, order, i, j);
    if (i == j) return {j - 1, i + 1};
    TakeLowest(leftStops);
    TakeHighest(rightStops);
    lastLeft = i;
    lastRight = j;
  }
}
