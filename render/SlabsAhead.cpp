// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SlabsAhead.h"

#include <cassert>

// A room below 1 is raised to 1, so that Slot's `index % Room` never divides by zero and one slab
// can always be collected ahead.
TSlabsAhead::TSlabsAhead(double first, double last, double step, int room)
    : Last(last), Step(step), Room(room < 1 ? 1 : room), Slots(static_cast<std::size_t>(Room)),
      Collected(static_cast<std::size_t>(Room), 0), NextLayer(first) {}

bool TSlabsAhead::Take(double& layer, long long& index) {
  // Room is counted from the painting: with Room 4 and PaintedCount 2, indices up to 5 may be
  // taken.
  if (Stopped || (KnownCount >= 0 && Taken >= KnownCount) || Taken >= PaintedCount + Room) return false;
  // Written as a negated `<` so that a NaN level also ends the sweep; the count becomes the slabs
  // taken so far.
  if (!(NextLayer < Last)) {
    KnownCount = Taken;
    return false;
  }
  layer = NextLayer;
  NextLayer = NextLayer + Step;
  index = Taken++;
  return true;
}

void TSlabsAhead::CollectTaken(std::unique_lock<std::mutex>& lock, const TCollect& collect, double layer,
                               long long index) {
  TSlab& slab = Slot(index);
  // The slot is this index's alone until painted, because Take never hands out an index Room or
  // more past PaintedCount.
  lock.unlock();
  collect(layer, slab);
  lock.lock();
  Collected[static_cast<std::size_t>(index % Room)] = 1;
  // The run ends at a failed slab: nothing after it is worth collecting.
  if (slab.Failed() && (KnownCount < 0 || index + 1 < KnownCount)) KnownCount = index + 1;
  Changed.notify_all();
}

const TSlab* TSlabsAhead::Next(const TCollect& collect) {
  std::unique_lock lock(Mutex);
  for (;;) {
    // The Collected flag, not Taken, tells whether the slab is ready; one a helper is still
    // collecting falls through.
    if (PaintedCount < Taken && Collected[static_cast<std::size_t>(PaintedCount % Room)])
      return &Slot(PaintedCount);
    double layer = 0.0;
    long long index = 0;
    if (Take(layer, index)) {
      CollectTaken(lock, collect, layer, index);
      continue;
    }
    if (KnownCount >= 0 && PaintedCount >= KnownCount) return nullptr;
    // The next slab is a helper's, in the collecting.
    Changed.wait(lock);
  }
}

void TSlabsAhead::Painted() {
  const std::lock_guard lock(Mutex);
  assert(PaintedCount < Taken && "a slab is painted once it is collected");
  // The flag is cleared before the slot is reused for index PaintedCount + Room.
  Collected[static_cast<std::size_t>(PaintedCount % Room)] = 0;
  ++PaintedCount;
  Changed.notify_all();
}

void TSlabsAhead::Stop() {
  const std::lock_guard lock(Mutex);
  Stopped = true;
  Changed.notify_all();
}

void TSlabsAhead::Help(const TCollect& collect) {
  std::unique_lock lock(Mutex);
  for (;;) {
    double layer = 0.0;
    long long index = 0;
    if (Take(layer, index)) {
      CollectTaken(lock, collect, layer, index);
      continue;
    }
    // With only room lacking, this waits for Painted to free a slot.
    if (Stopped || (KnownCount >= 0 && Taken >= KnownCount)) return;
    Changed.wait(lock);
  }
}
