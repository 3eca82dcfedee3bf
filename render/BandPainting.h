#pragma once

#include <cstddef>

#include "graphics/Draw3D.h"
#include "graphics/PaintRecord.h"
#include "render/Workers.h"

// The painting of a run on more than one thread. The run projects and
// checks each primitive in its order on its own thread, as always, and the
// view queues the primitive instead of painting it; the queue is then
// painted in horizontal bands of the picture side by side, every band
// taking every queued primitive in the run's order, clipped to its rows.
// Bands do not overlap and each row is painted in the primitives' order,
// so the picture is the one a single thread paints. The run paints the
// queue before anything looks at the picture: a push to the screen, an
// error box, the run's end. On one thread nothing is queued.
class TBandPainting {
public:
  // With more than one thread the queue takes its room here, once, rather
  // than growing in the runs.
  TBandPainting(TDraw3D& view, const TWorkers& workers);
  TBandPainting(const TBandPainting&) = delete;
  TBandPainting& operator=(const TBandPainting&) = delete;

  // For the length of a run: the view queues while it lasts, with more than
  // one thread. What is left queued when it ends is dropped.
  class TRunScope {
  public:
    explicit TRunScope(TBandPainting& painting);
    ~TRunScope();
    TRunScope(const TRunScope&) = delete;
    TRunScope& operator=(const TRunScope&) = delete;

  private:
    TBandPainting& Painting;
  };

  // Paints what is queued into the picture.
  void PaintQueue();
  // Paints the queue once it holds enough primitives to be worth the
  // threads, so that it never grows with the grid.
  void PaintQueueIfLong();

private:
  // Enough primitives that handing them to the threads pays, and few enough
  // to stay small beside the grid (a primitive is 32 bytes).
  static constexpr std::size_t LongQueue = 16384;
  // Bands per thread: more bands than threads even out pictures whose
  // surface covers some rows far more than others.
  static constexpr int BandsPerThread = 4;

  TDraw3D& View;
  const TWorkers& Workers;
  TPaintRecord Queue;
};
