// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/Point3D.h"
#include "render/Workers.h"

// One cell of the grid as the Sort method stores it: its four corners in the
// order that goes once around the cell.
struct TCell {
  TPoint3D Corner0;
  TPoint3D Corner1;
  TPoint3D Corner2;
  TPoint3D Corner3;
};

inline constexpr int CellCapacity = 200001;

// The size of the large pages the system may back the store with.
inline constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

// The cell store of the Sort method: fixed arrays that a renderer maps once
// and keeps from run to run, so that no run allocates for its cells. Their
// size bounds the grid a Sort run accepts (447 x 447 grid points fit, 448 x
// 448 do not).
//
// A run stores cell k at Cell[k] (its colour value at Colours[k], when there
// is a colour formula) in the order of the walk, and these never move. Its
// key goes to Keys[k] and the number k to Order[k]; the sort puts the keys
// into ascending order and moves each number along with its key, so that
// afterwards Order[i] names the cell whose key is Keys[i]. An exchange then
// moves a key and a number instead of two whole cells.
//
// Each array starts on a large page, so that the kernel can back a long run
// with a few large pages instead of thousands of small ones (each first
// touch of a page is a fault, and on a virtual machine a costly one). Pages
// are touched only as a run fills them, so a small grid makes a small store:
// the store is never constructed or cleared, its pages are the zeros the
// kernel supplies at their first touch (TCellMemory).
struct TCellStore {
  alignas(HugePageBytes) TCell Cell[CellCapacity];
  alignas(HugePageBytes) double Keys[CellCapacity];
  alignas(HugePageBytes) std::int32_t Order[CellCapacity];
  alignas(HugePageBytes) double Colours[CellCapacity];
};

// The memory of one cell store: mapped as anonymous memory at the first
// use, which reserves addresses and touches no page, and unmapped with its
// owner.
class TCellMemory {
public:
  TCellMemory() = default;
  ~TCellMemory();
  TCellMemory(const TCellMemory&) = delete;
  TCellMemory& operator=(const TCellMemory&) = delete;

  // The store, mapped at the first call; throws std::bad_alloc when the
  // system has no room for it.
  TCellStore& Store();

private:
  void* Mapping = nullptr;
  std::size_t MappedBytes = 0;
  TCellStore* Cells = nullptr;
};

// Asks for large pages over the parts of the store that a run of `cells`
// cells fills (the colours only when `coloured`), and has the system supply
// them now rather than at their first touches. Called before the store is
// filled, and before the run's timed span; harmless where the system does
// not offer either.
void PrepareCellStore(TCellStore& store, int cells, bool coloured);

// Sorts Keys[lo..hi], and Order[lo..hi] with them, in place by ascending
// key: a partition-exchange quicksort with the middle key as pivot. It is
// not stable, and the order it leaves among equal keys decides the picture,
// so the exchanges are exactly those of the plain recursive form; only the
// recursion is bounded, by recursing into the smaller part and looping over
// the larger. Large partitions scan their keys in blocks, with the same
// exchanges (PartitionInBlocks).
void SortCells(TCellStore& store, int lo, int hi);
// The same sort with every partition scanning key by key: the definition
// the scans in blocks are checked against.
void SortCellsKeyByKey(TCellStore& store, int lo, int hi);
// The same order, with the two parts of each large partition sorted side by
// side by the workers: each part is sorted as the plain recursion sorts it,
// and no part touches the other's keys.
void SortCells(TCellStore& store, int lo, int hi, const TWorkers& workers);
