// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "render/Cells.h"

namespace {

// The quicksort as it was first written: middle key as pivot, both parts by
// recursion, left before right. The bounded SortCells must leave exactly
// the same order.
void PlainQuicksort(std::vector<TCell>& cells, int lo, int hi) {
  int i = lo;
  int j = hi;
  const double pivot = cells[static_cast<std::size_t>((lo + hi) / 2)].Key;
  do {
    while (cells[static_cast<std::size_t>(i)].Key < pivot) ++i;
    while (pivot < cells[static_cast<std::size_t>(j)].Key) --j;
    if (i <= j) {
      std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) PlainQuicksort(cells, lo, j);
  if (i < hi) PlainQuicksort(cells, i, hi);
}

// Cells whose keys come from `key(i)`, each marked with its original index
// so that the order among equal keys can be compared.
template <typename F>
std::vector<TCell> MakeCells(int n, F&& key) {
  std::vector<TCell> cells(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    TCell& cell = cells[static_cast<std::size_t>(i)];
    cell.Key = key(i);
    cell.Corner0 = {static_cast<double>(i), 0, 0};
    cell.Corner3 = {0, 0, -static_cast<double>(i)};
  }
  return cells;
}

// With workers, the parts of the partitions are sorted side by side.
void ExpectSameOrderAsPlainQuicksort(const std::vector<TCell>& input, const TWorkers* workers = nullptr) {
  const int n = static_cast<int>(input.size());
  std::vector<TCell> expected = input;
  PlainQuicksort(expected, 0, n - 1);
  std::copy(input.begin(), input.end(), Cells);
  if (workers != nullptr)
    SortCells(0, n - 1, *workers);
  else
    SortCells(0, n - 1);
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(Cells[i].Key, expected[static_cast<std::size_t>(i)].Key) << i;
    ASSERT_EQ(Cells[i].Corner0.x, expected[static_cast<std::size_t>(i)].Corner0.x) << i;
    ASSERT_EQ(Cells[i].Corner3.z, expected[static_cast<std::size_t>(i)].Corner3.z) << i;
    if (i > 0) {
      ASSERT_LE(Cells[i - 1].Key, Cells[i].Key) << i;
    }
  }
}

TEST(SortCells, LeavesTheOrderOfThePlainRecursiveQuicksort) {
  std::mt19937 random(12345);
  for (const int n : {1, 2, 3, 10, 101, 1000, 20000}) {
    SCOPED_TRACE(n);
    std::uniform_int_distribution<int> fewKeys(0, 7);
    ExpectSameOrderAsPlainQuicksort(MakeCells(n, [&](int) { return fewKeys(random) * 0.5; }));
    std::uniform_real_distribution<double> anyKey(0, 400);
    ExpectSameOrderAsPlainQuicksort(MakeCells(n, [&](int) { return anyKey(random); }));
    ExpectSameOrderAsPlainQuicksort(MakeCells(n, [](int) { return 3.0; }));
    ExpectSameOrderAsPlainQuicksort(MakeCells(n, [](int i) { return static_cast<double>(i); }));
    ExpectSameOrderAsPlainQuicksort(MakeCells(n, [n](int i) { return static_cast<double>(n - i); }));
    ExpectSameOrderAsPlainQuicksort(MakeCells(n, [](int i) { return static_cast<double>(i % 17); }));
  }
}

// A full store splits into parts large enough to be sorted side by side at
// the program's grain, and a fine grain splits even small ones; either way
// the order is that of the plain recursion, equal keys included.
TEST(SortCells, LeavesThePlainOrderWhereItsPartsAreSortedSideBySide) {
  const TWorkers programGrain(2);
  const TWorkers fineGrain(3, {8, 2});
  std::mt19937 random(99);
  std::uniform_int_distribution<int> fewKeys(0, 300);
  std::uniform_real_distribution<double> anyKey(100, 400);
  for (const TWorkers* workers : {&programGrain, &fineGrain}) {
    SCOPED_TRACE(workers->Grain().Cells);
    ExpectSameOrderAsPlainQuicksort(MakeCells(CellCapacity, [&](int) { return fewKeys(random) * 0.25; }), workers);
    ExpectSameOrderAsPlainQuicksort(MakeCells(CellCapacity, [&](int) { return anyKey(random); }), workers);
    ExpectSameOrderAsPlainQuicksort(MakeCells(1000, [](int i) { return static_cast<double>(i % 17); }), workers);
  }
}

TEST(SortCells, SortsAFullStoreOfRealisticKeys) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> distance(100, 400);
  for (int i = 0; i < CellCapacity; ++i) Cells[i].Key = distance(random);
  SortCells(0, CellCapacity - 1);
  for (int i = 1; i < CellCapacity; ++i) ASSERT_LE(Cells[i - 1].Key, Cells[i].Key) << i;
}

}  // namespace
