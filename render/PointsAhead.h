#pragma once

#include <array>
#include <cassert>

#include "expr/EvaluatePoints.h"
#include "expr/Messages.h"
#include "graphics/Draw3D.h"
#include "render/RunParameters.h"

// The surface points at the coming visits of a walk, evaluated together:
// a walk's parameter values follow from its own additions alone, so they
// can be gathered ahead of the visits and evaluated as one block, each
// formula item once for all of them. Every point is evaluated anew here;
// nothing is kept from one block to the next.
class TPointsAhead {
public:
  explicit TPointsAhead(const TRunParameters& parameters);

  // The most points of one block.
  static constexpr int Capacity = 512;

  // Starts a new block.
  void Clear() { Count = 0; }
  // Adds the point at r, s.
  void Add(double r, double s) {
    assert(Count < Capacity && "a block holds Capacity points");
    ParameterR[static_cast<std::size_t>(Count)] = r;
    ParameterS[static_cast<std::size_t>(Count)] = s;
    ++Count;
  }
  int Size() const { return Count; }
  bool Full() const { return Count == Capacity; }

  // Evaluates the points added since Clear, in order, up to the first one
  // where a formula fails.
  void Evaluate();

  // Point i of the block, taken in the order of the walk: the view moves
  // to it, as the walk would have moved it. At the point where a formula
  // failed, the failure is reported as EvaluatePoint reports it: the fault
  // raised, or the message returned.
  TMessage Take(int i, TDraw3D& view, TPoint3D& point) const;

private:
  TSurfacePointEvaluator Evaluator;
  int Count = 0;
  std::array<double, Capacity> ParameterR;
  std::array<double, Capacity> ParameterS;
  std::array<TPoint3D, Capacity> Points;
  TBlockOutcome Outcome;
};
