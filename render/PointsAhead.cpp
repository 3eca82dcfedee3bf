// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PointsAhead.h"

#include "expr/FormulaVariables.h"

TPointsAhead::TPointsAhead(const TWorkers& workers) : Workers(workers), Window(4 * workers.Helpers()) {
  Blocks.resize(static_cast<std::size_t>(Window) + 1);
  for (std::unique_ptr<TBlock>& block : Blocks) block = std::make_unique<TBlock>();
  MakeRoom();
  Current = Blocks.front().get();
  Filling = Current;
  Evaluators.reserve(static_cast<std::size_t>(workers.Helpers()) + 1);
  if (Window > 0) Workers.Share(*this);
}

TPointsAhead::~TPointsAhead() {
  Clear();
  if (Window > 0) Workers.Unshare(*this);
}

void TPointsAhead::MakeRoom() {
  BlockCapacity = Workers.Grain().Points;
  for (std::unique_ptr<TBlock>& block : Blocks) {
    block->R.resize(static_cast<std::size_t>(BlockCapacity));
    block->S.resize(block->R.size());
    block->Points.resize(block->R.size());
  }
}

void TPointsAhead::Prepare(const TRunParameters& parameters) {
  // No helper holds a block once Clear returns, so the blocks and the
  // evaluators may change.
  Clear();
  if (BlockCapacity != Workers.Grain().Points) MakeRoom();
  Parameters = &parameters;
  Evaluators.clear();
  Evaluators.emplace_back(parameters.CodeX, parameters.CodeY, parameters.CodeZ);
}

void TPointsAhead::Clear() {
  for (int offset = 1; offset <= Behind; ++offset) {
    TBlock& block = Slot(offset);
    int state = Published;
    if (block.State.compare_exchange_strong(state, Free, std::memory_order_acq_rel, std::memory_order_acquire))
      continue;
    while (state == Claimed) {
      block.State.wait(Claimed, std::memory_order_acquire);
      state = block.State.load(std::memory_order_acquire);
    }
    block.State.store(Free, std::memory_order_relaxed);
  }
  Behind = 0;
  Current->Count = 0;
  Current->Outcome = {};
  Current->State.store(Free, std::memory_order_relaxed);
  Filling = Current;
  TakeCurrent();
}

void TPointsAhead::TakeCurrent() {
  Taking = {Current->R.data(), Current->S.data(), Current->Points.data(), Current->Count,
            Current->Outcome.Completed};
}

void TPointsAhead::EvaluatePart(TBlock& block, int evaluator) {
  // The letters other than r and s stand for 0, as at every grid point.
  block.Outcome = Evaluators[static_cast<std::size_t>(evaluator)].Evaluate(
      TFormulaVariables{}, block.R.data(), block.S.data(), block.Count, block.Points.data());
}

void TPointsAhead::Evaluate() {
  EvaluatePart(*Current, 0);
  Current->State.store(Evaluated, std::memory_order_relaxed);
  TakeCurrent();
}

void TPointsAhead::PlanBehind() {
  assert(CanPlanBehind() && "the ring holds Window blocks behind the current one");
  if (static_cast<int>(Evaluators.size()) <= Workers.Helpers()) {
    // The first block of the run planned behind: no helper reads the
    // evaluators yet.
    assert(Behind == 0 && "the helpers' evaluators are made before they are given a block");
    while (static_cast<int>(Evaluators.size()) <= Workers.Helpers())
      Evaluators.emplace_back(Parameters->CodeX, Parameters->CodeY, Parameters->CodeZ);
  }
  Filling = &Slot(Behind + 1);
  Filling->Count = 0;
}

void TPointsAhead::Publish() {
  TBlock& block = *Filling;
  block.Order.store(NextOrder++, std::memory_order_relaxed);
  block.State.store(Published, std::memory_order_release);
  ++Behind;
  Filling = Current;
  Workers.Wake();
}

void TPointsAhead::Advance() {
  assert(HasBehind() && "a block is planned behind the current one");
  Current->State.store(Free, std::memory_order_relaxed);
  CurrentSlot = (CurrentSlot + 1) % static_cast<int>(Blocks.size());
  --Behind;
  Current = &Slot(0);
  Filling = Current;
  int state = Published;
  if (Current->State.compare_exchange_strong(state, Claimed, std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
    Evaluate();
    return;
  }
  // A helper is evaluating it: evaluate the blocks behind it meanwhile, and
  // wait only when none is left.
  while (state == Claimed) {
    if (TBlock* const block = ClaimNearest()) {
      EvaluatePart(*block, 0);
      block->State.store(Evaluated, std::memory_order_release);
    } else {
      Current->State.wait(Claimed, std::memory_order_acquire);
    }
    state = Current->State.load(std::memory_order_acquire);
  }
  TakeCurrent();
}

TPointsAhead::TBlock* TPointsAhead::ClaimNearest() {
  for (;;) {
    TBlock* nearest = nullptr;
    long long nearestOrder = 0;
    for (const std::unique_ptr<TBlock>& block : Blocks) {
      if (block->State.load(std::memory_order_relaxed) != Published) continue;
      const long long order = block->Order.load(std::memory_order_relaxed);
      if (!nearest || order < nearestOrder) {
        nearest = block.get();
        nearestOrder = order;
      }
    }
    if (!nearest) return nullptr;
    int state = Published;
    if (nearest->State.compare_exchange_strong(state, Claimed, std::memory_order_acq_rel,
                                               std::memory_order_relaxed))
      return nearest;
  }
}

bool TPointsAhead::HelpOnce(int helper) {
  TBlock* const block = ClaimNearest();
  if (!block) return false;
  EvaluatePart(*block, helper + 1);
  block->State.store(Evaluated, std::memory_order_release);
  block->State.notify_one();
  return true;
}

TMessage TPointsAhead::Take(int i, TDraw3D& view, TPoint3D& point) const {
  const auto at = static_cast<std::size_t>(i);
  view.R = Current->R[at];
  view.S = Current->S[at];
  if (i < Current->Outcome.Completed) {
    point = Current->Points[at];
    return TMessage::None;
  }
  assert(i == Current->Outcome.Completed && "a point was taken beyond the first failing one");
  TMessage message = TMessage::None;
  ReportLaneFailure(Current->Outcome.Failure, message);
  return message;
}
