// SPDX-License-Identifier: GPL-3.0-or-later
// Which pages of the Sort method's cell store a program holds: the kernel
// supplies a page of the store at its first touch, so the pages a run makes
// resident are the pages it touched. The store must start untouched, and a
// run must touch no more of it than its cells fill.
//
// What a program holds depends on every run before, so this builds into a
// test program of its own whose runs come in a fixed order.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "render/Cells.h"
#include "tests/render/RunFixture.h"

namespace {

std::size_t PageBytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// The bytes of the pages of an array of `bytes` that are resident. Each
// array of the store starts on a page and is followed by padding to the
// next large page, so its pages are its own.
std::size_t ResidentBytes(const void* array, std::size_t bytes) {
  const std::size_t page = PageBytes();
  const std::size_t length = RoundUp(bytes, page);
  std::vector<unsigned char> resident(length / page);
  EXPECT_EQ(mincore(const_cast<void*>(array), length, resident.data()), 0);
  std::size_t count = 0;
  for (const unsigned char flags : resident) count += flags & 1U;
  return count * page;
}

struct TResidentStore {
  std::size_t Cell;
  std::size_t Keys;
  std::size_t Order;
  std::size_t Colours;
};

TResidentStore ResidentStore() {
  return {ResidentBytes(Cells.Cell, sizeof Cells.Cell), ResidentBytes(Cells.Keys, sizeof Cells.Keys),
          ResidentBytes(Cells.Order, sizeof Cells.Order), ResidentBytes(Cells.Colours, sizeof Cells.Colours)};
}

// The page a first touch brings in where nobody asked for large pages:
// a large one where the system gives them to every mapping, a small one
// where it gives them on request only.
std::size_t UnaskedPageBytes() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(setting, text);
  return text.find("[always]") != std::string::npos ? HugePageBytes : PageBytes();
}

using CellStorePages = TRunFixture;

TEST_F(CellStorePages, ARunTouchesOnlyThePagesItsCellsFill) {
  // Nothing touches the store before the first run: it is no start-up
  // loop's work to clear it.
  const TResidentStore atStart = ResidentStore();
  EXPECT_EQ(atStart.Cell, 0U);
  EXPECT_EQ(atStart.Keys, 0U);
  EXPECT_EQ(atStart.Order, 0U);
  EXPECT_EQ(atStart.Colours, 0U);

  // A 2 x 2 grid: four cells, the first page of each array it uses.
  Host.Panel.SegmR = "1";
  Host.Panel.SegmS = "1";
  ASSERT_EQ(RunSort(), "");
  ASSERT_EQ(Stats().GridPoints, 4);
  const TResidentStore small = ResidentStore();
  EXPECT_EQ(small.Cell, UnaskedPageBytes());
  EXPECT_EQ(small.Keys, UnaskedPageBytes());
  EXPECT_EQ(small.Order, UnaskedPageBytes());
  EXPECT_EQ(small.Colours, 0U);

  // The largest torus: no more than the large pages its cells lie in, and
  // still no colours without a colour formula.
  Host.Panel.SegmR = "446";
  Host.Panel.SegmS = "446";
  Host.Panel.R2 = "6.2800001";
  Host.Panel.S2 = "6.2800001";
  ASSERT_EQ(RunSort(), "");
  const auto cells = static_cast<std::size_t>(Stats().GridPoints);
  ASSERT_EQ(cells, 447U * 447U);
  const TResidentStore large = ResidentStore();
  EXPECT_GE(large.Cell, cells * sizeof(TCell));
  EXPECT_LE(large.Cell, RoundUp(cells * sizeof(TCell), HugePageBytes));
  EXPECT_GE(large.Keys, cells * sizeof(double));
  EXPECT_LE(large.Keys, RoundUp(cells * sizeof(double), HugePageBytes));
  EXPECT_GE(large.Order, cells * sizeof(std::int32_t));
  EXPECT_LE(large.Order, RoundUp(cells * sizeof(std::int32_t), HugePageBytes));
  EXPECT_EQ(large.Colours, 0U);

  // A coloured run stores a colour for each cell, and nothing beyond (the
  // ends a little beyond 6.28 leave 40 values each way).
  Host.Panel.SegmR = "40";
  Host.Panel.SegmS = "40";
  Parameters.RovColour = "s";
  ASSERT_EQ(RunSort(), "");
  ASSERT_EQ(Stats().GridPoints, 40 * 40);
  EXPECT_EQ(ResidentStore().Colours, RoundUp(40 * 40 * sizeof(double), UnaskedPageBytes()));
}

}  // namespace
