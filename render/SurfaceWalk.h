// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/Messages.h"
#include "graphics/Draw3D.h"
#include "render/RunParameters.h"
#include "render/SurfaceEvaluator.h"
#include "render/Walk.h"

// What a walk evaluates at each visit: the grid point alone (Layers, which
// goes around only the cells it paints), or the point and the other three
// corners of its cell (Sort, which goes around every cell).
enum class TVisitShape { Point, Cell };

// A walk over the grid that gives the surface point of every visit, in walk
// order. The runs are written once against it; how the points are evaluated,
// in blocks planned ahead or one at a time, is the walk's own affair. A
// visit may move the view's R and S, by going around its cell; the walk goes
// on from where the visit leaves them, as WalkGrid does.
class TSurfaceWalk {
public:
  virtual ~TSurfaceWalk() = default;

  // Takes the compiled formulas of a run; called once a run has compiled
  // them, before its first walk.
  virtual void Prepare(const TRunParameters& parameters) = 0;
  // Starts a walk over the view's grid. With `withColour`, each visit's
  // point (the first corner of a Cell visit) also takes the colour formula,
  // after its surface point.
  virtual void Start(const TDraw3D& view, TVisitShape shape, bool withColour) = 0;
  // Moves to the next visit (the first one after Start) and puts the view's
  // R and S there. False when the walk has ended, with R and S where it ended
  // and End() telling how, or when the point fails, with R and S at the point
  // and `message` set (or the fault raised) as EvaluatePoint would.
  virtual bool Next(TDraw3D& view, TPoint3D& point, TMessage& message) = 0;
  // Goes around the cell of the current visit as GoAroundCell does, with the
  // view's R and S, putting its corners 1, 2 and 3 into `corners`. Returns
  // the message of the first corner that fails, with R and S there.
  virtual TMessage GoAround(TDraw3D& view, TPoint3D* const (&corners)[3]) = 0;
  // The colour value at the current visit's point, in a walk with colour.
  virtual double Colour() const = 0;
  // The colour formula at the view's R and S, for a walk without colour
  // whose visit needs it there; its message if it fails.
  virtual TMessage ColourAt(const TDraw3D& view, double& colour) = 0;
  // The formula whose message stopped the walk.
  virtual TSurfaceFormula FailedFormula() const = 0;
  virtual TWalkEnd End() const = 0;
};

// Walks the surface; visit() handles the point put into `point` and returns
// false to stop the walk, having set `message` if a message stops it. The
// runs call it through WalkSurface (BlockWalk.h).
// The visits of a walk that has started, to its end.
template <typename TWalk, typename TVisit>
TWalkEnd VisitSurface(TWalk& walk, TDraw3D& view, TPoint3D& point, TMessage& message, TVisit&& visit) {
  while (walk.Next(view, point, message))
    if (!visit()) return TWalkEnd::Stopped;
  return message != TMessage::None ? TWalkEnd::Stopped : walk.End();
}

template <typename TWalk, typename TVisit>
TWalkEnd WalkSurfaceWith(TWalk& walk, TDraw3D& view, TVisitShape shape, bool withColour, TPoint3D& point,
                         TMessage& message, TVisit&& visit) {
  walk.Start(view, shape, withColour);
  return VisitSurface(walk, view, point, message, visit);
}
