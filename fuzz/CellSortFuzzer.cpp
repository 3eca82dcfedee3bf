// SPDX-License-Identifier: GPL-3.0-or-later
// The cell sort as the runs sort, its large partitions scanning in blocks,
// against the same sort scanning key by key: on any keys, ties, zeros of
// either sign and NaN included, one partition pass must make the same
// exchanges and leave the same parts, and the whole sort, on one thread and
// with its parts side by side at a fine grain, the same keys and cell
// numbers in every place.
//
// Input: a byte of choices (bit 0: each key takes the next eight bytes as
// the bits of a double; otherwise each byte is a key of its own, its low
// four bits a multiple of 1/2, so that equal keys abound, and 0xFF a NaN),
// then the keys. At most 4096 keys.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "render/BlockPartition.h"
#include "render/Cells.h"

namespace {

constexpr std::size_t MostKeys = 4096;

std::vector<double> ReadKeys(const std::uint8_t* data, std::size_t size) {
  std::vector<double> keys;
  if (size == 0) return keys;
  const bool wholeDoubles = (data[0] & 1) != 0;
  std::size_t at = 1;
  while (at < size && keys.size() < MostKeys) {
    if (wholeDoubles) {
      if (at + sizeof(double) > size) break;
      double key = 0.0;
      std::memcpy(&key, data + at, sizeof key);
      keys.push_back(key);
      at += sizeof key;
    } else {
      const std::uint8_t code = data[at++];
      keys.push_back(code == 0xFF ? std::numeric_limits<double>::quiet_NaN()
                                  : ((code & 0x10) != 0 ? -0.5 : 0.5) * (code & 0x0F));
    }
  }
  return keys;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckOnePass(const std::vector<double>& input) {
  const int n = static_cast<int>(input.size());
  std::vector<double> plainKeys = input;
  std::vector<double> blockKeys = input;
  std::vector<std::int32_t> plainOrder(input.size());
  for (int k = 0; k < n; ++k) plainOrder[static_cast<std::size_t>(k)] = k;
  std::vector<std::int32_t> blockOrder = plainOrder;
  const TParts plain = PartitionKeyByKey(plainKeys.data(), plainOrder.data(), 0, n - 1);
  const TParts blocks = PartitionInBlocks(blockKeys.data(), blockOrder.data(), 0, n - 1);
  FUZZ_REQUIRE(plain.LeftLast == blocks.LeftLast && plain.RightFirst == blocks.RightFirst);
  for (std::size_t i = 0; i < input.size(); ++i)
    FUZZ_REQUIRE(plainOrder[i] == blockOrder[i] && SameBits(plainKeys[i], blockKeys[i]));
}

void Store(TCellStore& store, const std::vector<double>& keys) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    store.Keys[k] = keys[k];
    store.Order[k] = static_cast<std::int32_t>(k);
  }
}

// The keys and numbers the plain sort leaves, against those in `store`.
void RequireSameSort(const TCellStore& store, const std::vector<double>& keys,
                     const std::vector<std::int32_t>& order) {
  for (std::size_t i = 0; i < keys.size(); ++i)
    FUZZ_REQUIRE(store.Order[i] == order[i] && SameBits(store.Keys[i], keys[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<double> input = ReadKeys(data, size);
  if (input.empty()) return 0;
  CheckOnePass(input);

  static TCellMemory memory;
  static const TWorkers FineGrain(2, {8, 2});
  TCellStore& store = memory.Store();
  const int hi = static_cast<int>(input.size()) - 1;
  Store(store, input);
  SortCellsKeyByKey(store, 0, hi);
  const std::vector<double> plainKeys(store.Keys, store.Keys + input.size());
  const std::vector<std::int32_t> plainOrder(store.Order, store.Order + input.size());

  Store(store, input);
  SortCells(store, 0, hi);
  RequireSameSort(store, plainKeys, plainOrder);
  Store(store, input);
  SortCells(store, 0, hi, FineGrain);
  RequireSameSort(store, plainKeys, plainOrder);
  return 0;
}
