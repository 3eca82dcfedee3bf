/*
 * Paints a run's queued primitives on several threads by splitting the picture into horizontal
 * bands. While a TRunScope lives, the view queues into this object's queue; PaintQueueIfLong
 * drains it at the threshold and PaintQueue drains the rest.
 */
#include "render/BandPainting.h"

#include <algorithm>
#include <cstdint>

TBandPainting::TBandPainting(TDraw3D& view, const TWorkers& workers) : View(view), Workers(workers) {
  // A run paints the queue as soon as it holds LongQueue primitives, after
  // at most a hundred cells or one slab more.
  if (Workers.Count() > 1) Queue.Primitives.reserve(2 * LongQueue);
}

TBandPainting::TRunScope::TRunScope(TBandPainting& painting) : Painting(painting) {
  Painting.Queue.Primitives.clear();
  // With one thread the view keeps a null queue and paints each primitive at once.
  if (Painting.Workers.Count() > 1) Painting.View.Queue = &Painting.Queue;
}

TBandPainting::TRunScope::~TRunScope() {
  Painting.View.Queue = nullptr;
  Painting.Queue.Primitives.clear();
}

void TBandPainting::PaintQueue() {
  if (Queue.Primitives.empty()) return;
  const std::int32_t height = View.Image.Height();
  // Capped at the height so a band gets at least one row; the ceiling division covers every row,
  // e.g. 1000 rows in 32 bands take 32 rows each, the last band ending at row 999.
  const int bands = std::min(BandsPerThread * Workers.Count(), static_cast<int>(height));
  const std::int32_t rowsPerBand = (height + bands - 1) / bands;
  Workers.ForEach(bands, [&](int band) {
    const std::int32_t first = band * rowsPerBand;
    View.PaintQueued(Queue, {first, std::min(height, first + rowsPerBand) - 1});
  });
  Queue.Primitives.clear();
}

void TBandPainting::PaintQueueIfLong() {
  if (Queue.Primitives.size() >= LongQueue) PaintQueue();
}
