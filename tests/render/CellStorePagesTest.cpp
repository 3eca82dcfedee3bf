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

#include <algorithm>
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

TResidentStore ResidentStore(const TCellStore& store) {
  return {ResidentBytes(store.Cell, sizeof store.Cell), ResidentBytes(store.Keys, sizeof store.Keys),
          ResidentBytes(store.Order, sizeof store.Order), ResidentBytes(store.Colours, sizeof store.Colours)};
}

// The system's setting for large pages: "always", "madvise" or "never".
std::string LargePageSetting() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(setting, text);
  const std::size_t open = text.find('[');
  const std::size_t close = text.find(']');
  return open != std::string::npos && close > open ? text.substr(open + 1, close - open - 1) : "";
}

using CellStorePages = TRunFixture;

TEST_F(CellStorePages, ARunTouchesOnlyThePagesItsCellsFill) {
  // Nothing touches the store before the first run: it is no start-up
  // loop's work to clear it.
  const TResidentStore atStart = ResidentStore(Renderer.CellStore());
  EXPECT_EQ(atStart.Cell, 0U);
  EXPECT_EQ(atStart.Keys, 0U);
  EXPECT_EQ(atStart.Order, 0U);
  EXPECT_EQ(atStart.Colours, 0U);

  // A 2 x 2 grid: four cells, the first page of each array it uses: a
  // small one, unless the system gives large pages to every mapping (the
  // setting is the whole system's, so it is read on both sides of the run).
  Texts.Surface.SegmR = "1";
  Texts.Surface.SegmS = "1";
  const std::string settingBefore = LargePageSetting();
  ASSERT_EQ(RunSort(), "");
  ASSERT_EQ(Stats().GridPoints, 4);
  const TResidentStore small = ResidentStore(Renderer.CellStore());
  const std::string setting = LargePageSetting();
  if (setting == settingBefore) {
    SCOPED_TRACE("large pages: " + setting);
    const std::size_t firstPage = setting == "always" ? HugePageBytes : PageBytes();
    EXPECT_EQ(small.Cell, firstPage);
    EXPECT_EQ(small.Keys, std::min(firstPage, sizeof TCellStore::Keys));
    EXPECT_EQ(small.Order, std::min(firstPage, sizeof TCellStore::Order));
  }
  EXPECT_EQ(small.Colours, 0U);

  // A grid that fills about half the store: no more than the large pages
  // its cells lie in, and still no colours without a colour formula.
  Texts.Surface.SegmR = "299";
  Texts.Surface.SegmS = "299";
  ASSERT_EQ(RunSort(), "");
  const auto cells = static_cast<std::size_t>(Stats().GridPoints);
  ASSERT_GT(cells, 250U * 250U);
  ASSERT_LT(RoundUp(cells * sizeof(TCell), HugePageBytes), sizeof TCellStore::Cell);
  const TResidentStore half = ResidentStore(Renderer.CellStore());
  EXPECT_GE(half.Cell, cells * sizeof(TCell));
  EXPECT_LE(half.Cell, RoundUp(cells * sizeof(TCell), HugePageBytes));
  EXPECT_GE(half.Keys, cells * sizeof(double));
  EXPECT_GE(half.Order, cells * sizeof(std::int32_t));
  EXPECT_EQ(half.Colours, 0U);

  // A coloured run stores a colour for each cell, and nothing beyond.
  Texts.Surface.SegmR = "40";
  Texts.Surface.SegmS = "40";
  Colour = "s";
  ASSERT_EQ(RunSort(), "");
  ASSERT_EQ(Stats().GridPoints, 41 * 41);
  const std::size_t colours = ResidentStore(Renderer.CellStore()).Colours;
  EXPECT_GE(colours, 41 * 41 * sizeof(double));
  EXPECT_LE(colours, RoundUp(41 * 41 * sizeof(double), HugePageBytes));
}

// A host that notes how much of the store is resident when the run first
// lets the messages through, just after its time has started.
class TPagesAtStartHost : public THeadlessHost {
public:
  void ProcessMessages() override {
    THeadlessHost::ProcessMessages();
    AtStart = ResidentStore(Renderer->CellStore());
  }
  TRenderer* Renderer = nullptr;
  TResidentStore AtStart{};
};

// The kernel supplies the pages of a run's cells before the run's time
// starts, rather than one fault at a time as the fill first touches them.
// A grid of 400 x 400 fills pages no run has touched.
TEST(CellStorePagesAtStart, ASortRunsCellsHavePagesWhenItsTimeStarts) {
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  TPagesAtStartHost host;
  TPanelTexts texts;
  texts.Surface.SegmR = "399";
  texts.Surface.SegmS = "399";
  TRenderer renderer(view, host);
  host.Renderer = &renderer;
  ASSERT_EQ(renderer.Run(PanelRequest(texts, TRunMethod::Sort)).Outcome.Kind, TOutcomeKind::Completed);
  const auto cells = static_cast<std::size_t>(renderer.LastRun().GridPoints);
  ASSERT_GT(cells, 390U * 390U);
  const auto wholePages = [](std::size_t bytes) { return bytes / PageBytes() * PageBytes(); };
  EXPECT_GE(host.AtStart.Cell, wholePages(cells * sizeof(TCell)));
  EXPECT_GE(host.AtStart.Keys, wholePages(cells * sizeof(double)));
  EXPECT_GE(host.AtStart.Order, wholePages(cells * sizeof(std::int32_t)));
}

}  // namespace
