// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "expr/EvaluateBlock.h"
#include "expr/FormulaVariables.h"
#include "graphics/Point3D.h"
#include "render/RunParameters.h"

// The formulas of a surface, in the order they are evaluated at a point.
enum class TSurfaceFormula : std::uint8_t { X, Y, Z, Colour };

// How an evaluation of many surface points ended: the points before
// `Completed` hold their values; when it is below the count, that point is
// the first one (in the given order) where a formula failed, `Formula` is
// the first formula that fails there and `Failure` tells how.
struct TSurfaceOutcome {
  int Completed = 0;
  TSurfaceFormula Formula = TSurfaceFormula::X;
  TLaneFailure Failure;
};

// The one evaluator of the surface's formulas: every walk, the mesh and the
// colouring take their points from it. It evaluates many points at once,
// each formula item once for all of them (TBlockEvaluator), with the outcome
// of evaluating them point after point: at each point x, then y, then z,
// then the colour formula where the point takes a colour; the values of
// every point before the first one where a formula fails, and at that point
// the first formula that fails. An evaluator keeps working rows, so one
// thread uses it at a time.
class TSurfaceEvaluator {
public:
  // The run's compiled formulas; the colour formula when the run has one.
  explicit TSurfaceEvaluator(const TRunParameters& parameters);

  // Whether the run has a colour formula.
  bool Colouring() const { return EvaluatorColour.has_value(); }

  // Points 0 .. count-1 at R = r[i], S = s[i] into points[i]. With
  // `colourEvery` above 0 (and a colour formula), the points whose index is
  // a multiple of it also take the colour formula's value, into colours[i];
  // `colours` then holds `count` values. T stands for the run's value of
  // it, the letters other than r, s and T for 0, as at every grid point.
  TSurfaceOutcome Evaluate(const double* r, const double* s, int count, int colourEvery,
                           TPoint3D* points, double* colours);
  // The colour formula alone at r, s, as Evaluate gives it at a point
  // whose surface point is known.
  TSurfaceOutcome EvaluateColour(double r, double s, double& colour);

private:
  static constexpr int Lanes = TBlockEvaluator::BlockLanes;

  // One block of at most Lanes points into the rows X, Y, Z and Colours.
  TSurfaceOutcome EvaluateBlock(const double* r, const double* s, int lanes, int colourEvery);

  // The letters' values other than r and s, the same at every point.
  TFormulaVariables Variables;
  TBlockEvaluator EvaluatorX;
  TBlockEvaluator EvaluatorY;
  TBlockEvaluator EvaluatorZ;
  std::optional<TBlockEvaluator> EvaluatorColour;
  double X[Lanes];
  double Y[Lanes];
  double Z[Lanes];
  // The parameters of the points that take a colour, gathered, and their
  // colour values.
  double ColourR[Lanes];
  double ColourS[Lanes];
  double Colours[Lanes];
};

// Ends a failed evaluation the way evaluating the point alone would have
// ended it: raises the fault, or returns the message.
TMessage ReportedMessage(const TSurfaceOutcome& outcome);
