// SPDX-License-Identifier: GPL-3.0-or-later
// A thousand runs in one program: both methods in turn, on a small grid,
// with inputs that complete, end on a message, fault, or stop on a malformed
// number. The heap must stay flat, every run of a kind must allocate exactly
// what the first one did, and no Sort run may allocate room for its cells:
// they go to the one static store.
//
// This file replaces the global operator new and delete to count bytes, so
// it builds into a test program of its own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "render/Cells.h"
#include "tests/render/RunFixture.h"

namespace {

// Atomic, since the workers' threads allocate too (oneTBB, as its threads
// start and end), though never within a run of these small grids.
struct TAllocationCount {
  std::atomic<long long> LiveBytes = 0;       // allocated and not yet released
  std::atomic<long long> AllocatedBytes = 0;  // ever allocated
};

TAllocationCount Allocations;

// Every block carries its size in front, on malloc's own alignment.
constexpr std::size_t Header = alignof(std::max_align_t);

void* Allocate(std::size_t size) noexcept {
  void* block = std::malloc(size + Header);
  if (block == nullptr) return nullptr;
  *static_cast<std::size_t*>(block) = size;
  Allocations.LiveBytes += static_cast<long long>(size);
  Allocations.AllocatedBytes += static_cast<long long>(size);
  return static_cast<char*>(block) + Header;
}

void Release(void* pointer) noexcept {
  if (pointer == nullptr) return;
  char* block = static_cast<char*>(pointer) - Header;
  Allocations.LiveBytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* pointer = Allocate(size)) return pointer;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }

namespace {

long long ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  long long pages = 0;
  long long resident = -1;
  if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

// 21 x 11 grid points: small, yet a store of its cells would be 24 KB.
TPanelTexts SmallTorus() {
  TPanelTexts panel;
  panel.Surface.SegmR = "20";
  panel.Surface.SegmS = "10";
  return panel;
}

std::vector<TPanelTexts> Inputs() {
  std::vector<TPanelTexts> inputs(5, SmallTorus());
  inputs[1].Surface.RovY = "cos(r";  // a compilation message
  inputs[2].Surface.SegmS = "0";      // the division fault of the steps
  // A message at the far corners of the last row of r: in the fill for
  // Sort, in the middle of the sweep for Layers.
  inputs[3].Surface.R2 = "1";
  inputs[3].Surface.SegmR = "4";
  inputs[3].Surface.RovX = "4*cos(s)*sqrt(1-r)";
  inputs[3].Surface.RovY = "4*sin(s)";
  inputs[3].Surface.RovZ = "3*r";
  inputs[4].View.Beta = "25x";  // stops the reading of the panel
  return inputs;
}

using Endurance = TRunFixture;

TEST_F(Endurance, AThousandRunsKeepTheHeapFlatAndAllocateNoCellStore) {
  const std::vector<TPanelTexts> inputs = Inputs();
  const int kinds = static_cast<int>(inputs.size()) * 2;
  std::vector<long long> reference(static_cast<std::size_t>(kinds), -1);

  // Run number i uses input (i / 2) mod 5 with Sort for even i and Layers
  // for odd i; returns the bytes the run allocated.
  const auto run = [&](int i) -> long long {
    const bool sort = i % 2 == 0;
    Texts = inputs[static_cast<std::size_t>(i / 2 % 5)];
    Host.Errors.clear();
    const long long before = Allocations.AllocatedBytes;
    try {
      if (sort)
        Run(TRunMethod::Sort);
      else
        Run(TRunMethod::Layers);
    } catch (const TFloatingPointFault&) {
    } catch (const TInputError&) {
    }
    const long long allocated = Allocations.AllocatedBytes - before;
    if (sort && Stats().Completed) {
      const long long cells = Stats().GridPoints;
      EXPECT_EQ(cells, 21 * 11);
      EXPECT_LT(allocated, cells * static_cast<long long>(sizeof(TCell))) << "run " << i;
      // The run's cells are in the static store, in the order they were painted.
      long long outOfOrder = 0;
      for (long long c = 1; c < cells; ++c)
        if (Renderer.CellStore().Keys[c] < Renderer.CellStore().Keys[c - 1]) ++outOfOrder;
      EXPECT_EQ(outOfOrder, 0) << "run " << i;
    }
    return allocated;
  };

  // Two rounds of every kind first, so that whatever is made once (the
  // error list's room, say) is made before anything is measured.
  for (int i = 0; i < 2 * kinds; ++i) reference[static_cast<std::size_t>(i % kinds)] = run(i);

  const long long liveBefore = Allocations.LiveBytes;
  const long long residentBefore = ResidentBytes();
  int completed = 0;
  for (int i = 0; i < 1000; ++i) {
    const long long allocated = run(i);
    EXPECT_EQ(allocated, reference[static_cast<std::size_t>(i % kinds)]) << "run " << i;
    if (Stats().Completed) ++completed;
  }
  const long long liveAfter = Allocations.LiveBytes;
  const long long residentAfter = ResidentBytes();

  // Two in ten inputs complete: the small torus, once for each method.
  EXPECT_EQ(completed, 200);
  constexpr long long Slack = 4096;
  EXPECT_LE(liveAfter - liveBefore, Slack);
  // The resident size also holds what the allocator keeps for reuse (and,
  // under AddressSanitizer, its quarantine of freed blocks), so it gets a
  // wide margin: a picture's worth of memory lost per run would exceed it
  // ten times over.
  ASSERT_GT(residentBefore, 0);
  EXPECT_LT(residentAfter - residentBefore, 64LL << 20);
  std::cout << "live heap bytes " << liveBefore << " -> " << liveAfter << "; resident bytes "
            << residentBefore << " -> " << residentAfter << "; bytes allocated per run by kind:";
  for (const long long bytes : reference) std::cout << ' ' << bytes;
  std::cout << '\n';
  RecordProperty("LiveBytesBefore", std::to_string(liveBefore));
  RecordProperty("LiveBytesAfter", std::to_string(liveAfter));
  RecordProperty("ResidentBytesBefore", std::to_string(residentBefore));
  RecordProperty("ResidentBytesAfter", std::to_string(residentAfter));
}

}  // namespace
