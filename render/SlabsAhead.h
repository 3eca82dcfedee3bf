// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "expr/Messages.h"
#include "graphics/Point3D.h"
#include "render/SurfaceEvaluator.h"
#include "render/Walk.h"

// A cell a slab walk paints: its corners in the order that goes around it,
// the colour value at its first corner, the point where going around it
// left the walk, and the number of its surface in the scene.
struct TSlabCell {
  TPoint3D Corners[4];
  double Colour = 0.0;
  double R = 0.0;
  double S = 0.0;
  std::size_t Surface = 0;
};

// What one slab's walks over the surfaces found, to be painted later: its
// cells in walk order, and how the walks ended, with the surface and the
// point where they ended. A walk that raised
// (a floating-point fault) holds what it raised, so that painting raises it
// again after the cells before it, where the walk itself would have.
struct TSlab {
  std::vector<TSlabCell> Cells;
  TWalkEnd End = TWalkEnd::Completed;
  TMessage Message = TMessage::None;
  TSurfaceFormula Formula = TSurfaceFormula::X;
  double EndR = 0.0;
  double EndS = 0.0;
  std::size_t Surface = 0;
  std::exception_ptr Raised;

  bool Failed() const { return End != TWalkEnd::Completed || Raised; }
};

// The slabs of a Layers sweep, collected side by side and painted in order.
// The levels run from `first` by `step` while below `last`, each the one
// before plus the step, as a sweep on one thread takes them. Any thread may
// collect any slab; only the lead thread, the run's, paints, in the order of
// the levels. At most `room` slabs are collected and not yet painted, which
// bounds the memory the threads run ahead with. Once a slab's walk has
// failed, the run ends there, so no later slab is handed out.
class TSlabsAhead {
public:
  // Collects the slab at a level into the given slab.
  using TCollect = std::function<void(double layer, TSlab& slab)>;

  TSlabsAhead(double first, double last, double step, int room);

  // The lead's side: the next slab in order, once collected; while it is
  // not, the lead collects the first slab nobody has taken, or sleeps until
  // a helper has collected it. Null once every slab has been painted.
  const TSlab* Next(const TCollect& collect);
  // The slab Next gave has been painted, and its room is free.
  void Painted();
  // The lead is done, painted everything or not: helpers take nothing more.
  void Stop();

  // A helper's side: collects the first slab nobody has taken while there
  // is room, sleeps while there is none, and returns once every slab is
  // taken or the lead has stopped.
  void Help(const TCollect& collect);

private:
  // Takes the next level for collecting where there is one and room for
  // it; called with the lock held.
  bool Take(double& layer, long long& index);
  // Collects slab `index` at `layer` with the lock released, then marks it
  // collected.
  void CollectTaken(std::unique_lock<std::mutex>& lock, const TCollect& collect, double layer, long long index);
  TSlab& Slot(long long index) { return Slots[static_cast<std::size_t>(index % Room)]; }

  std::mutex Mutex;
  std::condition_variable Changed;
  const double Last;
  const double Step;
  const long long Room;
  std::vector<TSlab> Slots;  // slab k in Slots[k % Room]
  std::vector<char> Collected;  // by slot
  double NextLayer;
  long long Taken = 0;     // the slabs handed out for collecting
  long long PaintedCount = 0;
  long long KnownCount = -1;  // the number of slabs the run paints, once known; -1 before
  bool Stopped = false;
};
