// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

#include "expr/EvaluatePoints.h"
#include "expr/Messages.h"
#include "graphics/Draw3D.h"
#include "render/RunParameters.h"
#include "render/Workers.h"

// The surface points at the coming visits of a walk, evaluated together:
// a walk's parameter values follow from its own additions alone, so they
// can be gathered ahead of the visits and evaluated as one block, each
// formula item once for all of them. Every point is evaluated anew here;
// nothing is kept from one block to the next.
//
// The walk takes its points from the current block. With helper threads
// (TWorkers::Helpers), further blocks may be planned behind it, up to two
// for each helper: the helpers evaluate them while the walk takes the
// current one, and the walk evaluates one itself whenever the block it
// comes to next has not been taken up yet, or while a helper finishes it.
// The visits take the points in walk order all the same, and a block's
// outcome is that of its first failing point; the blocks behind it are
// never taken then.
class TPointsAhead final : private TSharedWork {
public:
  // Makes room for the points of the blocks at the workers' grain; it
  // stays from run to run, so that a run allocates only its evaluators'
  // state. The workers must outlive this.
  explicit TPointsAhead(const TWorkers& workers);
  ~TPointsAhead();
  TPointsAhead(const TPointsAhead&) = delete;
  TPointsAhead& operator=(const TPointsAhead&) = delete;

  // Takes the formulas of a run, and the workers' grain if it changed.
  void Prepare(const TRunParameters& parameters);

  // The most points of one block: the grain of points (with the program's
  // grain, 2048 points).
  int Capacity() const { return BlockCapacity; }

  // Drops the blocks planned behind the current one, waiting for a helper
  // still evaluating one, and starts the current block anew.
  void Clear();
  // Adds the point at r, s to the block being planned: the current one
  // after Clear, the one behind the others after PlanBehind.
  void Add(double r, double s) {
    assert(Filling->Count < Capacity() && "a block holds Capacity() points");
    const auto at = static_cast<std::size_t>(Filling->Count);
    Filling->R[at] = r;
    Filling->S[at] = s;
    ++Filling->Count;
  }
  // The points of the block being planned.
  int Planned() const { return Filling->Count; }
  // Evaluates the points of the current block here, up to the first one
  // where a formula fails.
  void Evaluate();

  // Whether a block can be planned behind the others for the helpers.
  bool CanPlanBehind() const { return Behind < Window; }
  // Starts a block behind the others; the next Add calls fill it.
  void PlanBehind();
  // Hands the block planned since PlanBehind to the helpers.
  void Publish();
  // Whether a block is planned behind the current one.
  bool HasBehind() const { return Behind > 0; }
  // Makes the first block behind the current one current, evaluating it
  // here unless a helper has; returns when it is evaluated.
  void Advance();

  // The points of the current block.
  int Size() const { return Taking.Count; }
  // Whether point i of the current block lies at r, s, to the bit.
  bool SamePoint(int i, double r, double s) const {
    const auto at = static_cast<std::size_t>(i);
    return std::bit_cast<std::uint64_t>(Taking.R[at]) == std::bit_cast<std::uint64_t>(r) &&
           std::bit_cast<std::uint64_t>(Taking.S[at]) == std::bit_cast<std::uint64_t>(s);
  }

  // Point i of the current block, taken in the order of the walk: the view
  // moves to it, as the walk would have moved it. At the point where a
  // formula failed, the failure is reported as EvaluatePoint reports it:
  // the fault raised, or the message returned.
  TMessage Take(int i, TDraw3D& view, TPoint3D& point) const;
  // Takes point i as Take does and moves i on; true unless the point failed.
  bool TakeNext(int& i, TDraw3D& view, TPoint3D& point, TMessage& message) const {
    const auto at = static_cast<std::size_t>(i);
    if (i < Taking.Completed) [[likely]] {
      view.R = Taking.R[at];
      view.S = Taking.S[at];
      point = Taking.Points[at];
      ++i;
      return true;
    }
    message = Take(i++, view, point);
    return message == TMessage::None;
  }

private:
  // Who holds a block: the walk alone (Free, Evaluated), or the helpers
  // too (Published, until one claims it; Claimed, until that one is done).
  enum TState : int { Free, Published, Claimed, Evaluated };
  struct TBlock {
    std::vector<double> R;
    std::vector<double> S;
    std::vector<TPoint3D> Points;
    int Count = 0;
    TBlockOutcome Outcome;
    std::atomic<int> State{Free};
    // Where the block lies in the walk, for the helpers to take the
    // nearest first.
    std::atomic<long long> Order{0};
  };

  // The current block as the visits read it, once it is evaluated: one
  // load for each of its parts at every visit.
  struct TTaking {
    const double* R = nullptr;
    const double* S = nullptr;
    const TPoint3D* Points = nullptr;
    int Count = 0;
    int Completed = 0;
  };

  bool HelpOnce(int helper) override;
  // Makes the current block the one the visits take, once it is evaluated.
  void TakeCurrent();
  // Claims the nearest planned block, if any.
  TBlock* ClaimNearest();
  // Evaluates all points of a block with one evaluator; evaluator 0 is the
  // walk's, evaluator h + 1 helper h's.
  void EvaluatePart(TBlock& block, int evaluator);
  void MakeRoom();
  TBlock& Slot(int offset) const {
    return *Blocks[static_cast<std::size_t>((CurrentSlot + offset) % static_cast<int>(Blocks.size()))];
  }

  const TWorkers& Workers;
  const TRunParameters* Parameters = nullptr;
  int BlockCapacity = 0;
  // The blocks planned behind the current one, at most.
  const int Window;
  // One for the walk and one for each helper; those of the helpers are
  // made when the first block is planned behind, so that a run on a small
  // grid makes one as a single thread does.
  std::vector<TSurfacePointEvaluator> Evaluators;
  // The current block and those behind it, a ring of Window + 1.
  std::vector<std::unique_ptr<TBlock>> Blocks;
  int CurrentSlot = 0;
  int Behind = 0;  // the blocks planned behind the current one
  long long NextOrder = 0;
  TBlock* Current = nullptr;
  TBlock* Filling = nullptr;
  TTaking Taking;
};
