// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SurfaceWalk.h"

#include "render/Facet.h"

// Evaluates corners 1, 2 and 3 of the view's cell into corners[0], [1] and [2]; the first failure
// stops there, with R and S left at it.
TMessage GoAroundEvaluating(TDraw3D& view, const TRunParameters& parameters,
                            TPoint3D* const (&corners)[3]) {
  TMessage message = TMessage::None;
  GoAroundCell(view.R, view.S, view.DR, view.DS, [&](int corner) {
    message = EvaluatePoint(view, parameters, *corners[corner - 1]);
    return message == TMessage::None;
  });
  return message;
}
