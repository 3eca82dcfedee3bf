// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "render/Cells.h"

namespace {

// A cell as it was first stored: the corners and the key in one record.
struct TRecord {
  TCell Cell;
  double Key = 0.0;
};

// The quicksort as it was first written: whole records exchanged, middle key
// as pivot, both parts by recursion, left before right. SortCells, which
// moves only keys and cell numbers and bounds its recursion, must leave
// exactly the same order.
void PlainQuicksort(std::vector<TRecord>& records, int lo, int hi) {
  int i = lo;
  int j = hi;
  const double pivot = records[static_cast<std::size_t>((lo + hi) / 2)].Key;
  do {
    while (records[static_cast<std::size_t>(i)].Key < pivot) ++i;
    while (pivot < records[static_cast<std::size_t>(j)].Key) --j;
    if (i <= j) {
      std::swap(records[static_cast<std::size_t>(i)], records[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) PlainQuicksort(records, lo, j);
  if (i < hi) PlainQuicksort(records, i, hi);
}

// Records whose keys come from `key(i)`, each marked in its corners with its
// original index so that the order among equal keys can be compared.
template <typename F>
std::vector<TRecord> MakeRecords(int n, F&& key) {
  std::vector<TRecord> records(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    TRecord& record = records[static_cast<std::size_t>(i)];
    record.Key = key(i);
    record.Cell.Corner0 = {static_cast<double>(i), 0, 0};
    record.Cell.Corner3 = {0, 0, -static_cast<double>(i)};
  }
  return records;
}

// Stores the records as a run stores its cells, sorts the store, and
// compares the cells in sorted order with the records the plain quicksort
// leaves. With workers, the parts of the partitions are sorted side by side.
void ExpectSameOrderAsPlainQuicksort(const std::vector<TRecord>& input, const TWorkers* workers = nullptr) {
  const int n = static_cast<int>(input.size());
  std::vector<TRecord> expected = input;
  PlainQuicksort(expected, 0, n - 1);
  TCellMemory memory;
  TCellStore& store = memory.Store();
  for (int k = 0; k < n; ++k) {
    store.Cell[k] = input[static_cast<std::size_t>(k)].Cell;
    store.Keys[k] = input[static_cast<std::size_t>(k)].Key;
    store.Order[k] = k;
  }
  if (workers != nullptr)
    SortCells(store, 0, n - 1, *workers);
  else
    SortCells(store, 0, n - 1);
  for (int i = 0; i < n; ++i) {
    const TRecord& record = expected[static_cast<std::size_t>(i)];
    ASSERT_EQ(store.Keys[i], record.Key) << i;
    ASSERT_GE(store.Order[i], 0) << i;
    ASSERT_LT(store.Order[i], n) << i;
    const TCell& cell = store.Cell[store.Order[i]];
    ASSERT_EQ(cell.Corner0.x, record.Cell.Corner0.x) << i;
    ASSERT_EQ(cell.Corner3.z, record.Cell.Corner3.z) << i;
    if (i > 0) {
      ASSERT_LE(store.Keys[i - 1], store.Keys[i]) << i;
    }
  }
}

TEST(SortCells, LeavesTheOrderOfThePlainRecursiveQuicksort) {
  std::mt19937 random(12345);
  for (const int n : {1, 2, 3, 10, 101, 1000, 20000}) {
    SCOPED_TRACE(n);
    std::uniform_int_distribution<int> fewKeys(0, 7);
    ExpectSameOrderAsPlainQuicksort(MakeRecords(n, [&](int) { return fewKeys(random) * 0.5; }));
    std::uniform_real_distribution<double> anyKey(0, 400);
    ExpectSameOrderAsPlainQuicksort(MakeRecords(n, [&](int) { return anyKey(random); }));
    ExpectSameOrderAsPlainQuicksort(MakeRecords(n, [](int) { return 3.0; }));
    ExpectSameOrderAsPlainQuicksort(MakeRecords(n, [](int i) { return static_cast<double>(i); }));
    ExpectSameOrderAsPlainQuicksort(MakeRecords(n, [n](int i) { return static_cast<double>(n - i); }));
    ExpectSameOrderAsPlainQuicksort(MakeRecords(n, [](int i) { return static_cast<double>(i % 17); }));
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
    ExpectSameOrderAsPlainQuicksort(MakeRecords(CellCapacity, [&](int) { return fewKeys(random) * 0.25; }), workers);
    ExpectSameOrderAsPlainQuicksort(MakeRecords(CellCapacity, [&](int) { return anyKey(random); }), workers);
    ExpectSameOrderAsPlainQuicksort(MakeRecords(1000, [](int i) { return static_cast<double>(i % 17); }), workers);
    ExpectSameOrderAsPlainQuicksort(MakeRecords(20000, [](int) { return 3.0; }), workers);
    ExpectSameOrderAsPlainQuicksort(MakeRecords(20000, [](int i) { return static_cast<double>(20000 - i); }), workers);
  }
}

TEST(SortCells, SortsAFullStoreOfRealisticKeys) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> distance(100, 400);
  TCellMemory memory;
  TCellStore& store = memory.Store();
  for (int i = 0; i < CellCapacity; ++i) {
    store.Keys[i] = distance(random);
    store.Order[i] = i;
  }
  const std::vector<double> keys(store.Keys, store.Keys + CellCapacity);
  SortCells(store, 0, CellCapacity - 1);
  // Every cell once, its key beside it, in ascending order.
  std::vector<bool> seen(CellCapacity, false);
  for (int i = 0; i < CellCapacity; ++i) {
    const int k = store.Order[i];
    ASSERT_FALSE(seen[static_cast<std::size_t>(k)]) << i;
    seen[static_cast<std::size_t>(k)] = true;
    ASSERT_EQ(store.Keys[i], keys[static_cast<std::size_t>(k)]) << i;
    if (i > 0) {
      ASSERT_LE(store.Keys[i - 1], store.Keys[i]) << i;
    }
  }
}

}  // namespace
