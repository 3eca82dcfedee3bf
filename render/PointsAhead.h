// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

#include "expr/Messages.h"
#include "graphics/Draw3D.h"
#include "render/RunParameters.h"
#include "render/SurfaceEvaluator.h"
#include "render/Workers.h"

// The surface points at the coming visits of a walk, evaluated together:
// a walk's parameter values follow from its own additions alone, so they
// can be gathered ahead of the visits and evaluated as one block, each
// formula item once for all of them. Every point is evaluated anew here;
// nothing is kept from one block to the next. The blocks are evaluated on
// the walking thread whatever the workers' count: handing a block's points
// to another core and its results back costs more than evaluating them
// there saves (measured with the 447 x 446 torus on two cores).
class TPointsAhead {
public:
  // Makes room for the points of a block at the workers' grain; it stays
  // from run to run, so that a run allocates only its evaluator's state.
  explicit TPointsAhead(const TWorkers& workers);

  // Takes the formulas of a run, and the workers' grain if it changed.
  void Prepare(const TRunParameters& parameters);

  // The most points of one block: the grain of points (2048 points with the
  // program's grain).
  int Capacity() const { return static_cast<int>(ParameterR.size()); }

  // Starts a new block.
  void Clear() { Count = 0; }
  // Adds the point at r, s.
  void Add(double r, double s) {
    assert(Count < Capacity() && "a block holds Capacity() points");
    ParameterR[static_cast<std::size_t>(Count)] = r;
    ParameterS[static_cast<std::size_t>(Count)] = s;
    ++Count;
  }
  int Size() const { return Count; }
  // The parameters of point i.
  double R(int i) const { return ParameterR[static_cast<std::size_t>(i)]; }
  double S(int i) const { return ParameterS[static_cast<std::size_t>(i)]; }
  // Whether point i lies at r, s, to the bit.
  bool SamePoint(int i, double r, double s) const {
    const auto at = static_cast<std::size_t>(i);
    return std::bit_cast<std::uint64_t>(ParameterR[at]) == std::bit_cast<std::uint64_t>(r) &&
           std::bit_cast<std::uint64_t>(ParameterS[at]) == std::bit_cast<std::uint64_t>(s);
  }

  // Evaluates the points added since Clear, up to the first one where a
  // formula fails; with `colourEvery` above 0, every point whose index is a
  // multiple of it also takes the colour formula (TSurfaceEvaluator).
  void Evaluate(int colourEvery);

  // Point i of the block, taken in the order of the walk: the view moves
  // to it, as the walk would have moved it. At the point where a formula
  // failed, the failure is reported as EvaluatePoint reports it: the fault
  // raised, or the message returned.
  TMessage Take(int i, TDraw3D& view, TPoint3D& point) const;
  // The points before the first one where a formula failed (all of them
  // where none failed), evaluated.
  int Completed() const { return Outcome.Completed; }
  const TPoint3D* EvaluatedPoints() const { return Points.data(); }
  // The colour value of point i, taken, where the block gave it one.
  double Colour(int i) const { return Colours[static_cast<std::size_t>(i)]; }
  // The formula that failed at the first failing point.
  TSurfaceFormula FailedFormula() const { return Outcome.Formula; }
  // Takes point i as Take does and moves i on; true unless the point failed.
  bool TakeNext(int& i, TDraw3D& view, TPoint3D& point, TMessage& message) const {
    const auto at = static_cast<std::size_t>(i);
    if (i < Outcome.Completed) [[likely]] {
      view.R = ParameterR[at];
      view.S = ParameterS[at];
      point = Points[at];
      ++i;
      return true;
    }
    message = Take(i++, view, point);
    return message == TMessage::None;
  }

private:
  void MakeRoom();
  // Evaluates points first .. first + count - 1.
  TSurfaceOutcome EvaluatePart(int first, int count);

  const TWorkers& Workers;
  // Made for each run's formulas.
  std::optional<TSurfaceEvaluator> Evaluator;
  int Count = 0;
  std::vector<double> ParameterR;
  std::vector<double> ParameterS;
  std::vector<TPoint3D> Points;
  std::vector<double> Colours;
  int ColourEvery = 0;
  TSurfaceOutcome Outcome;
};
