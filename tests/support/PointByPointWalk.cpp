// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PointByPointWalk.h"

#include "tests/support/PlainSurface.h"

void TPointByPointWalk::Start(const TDraw3D& view, TVisitShape, bool withColour) {
  Grid = GridOf(view);
  // The walker is rebuilt on the Grid just assigned so it refers to this walk's own grid; Started
  // false makes the first Next evaluate the starting point without a step.
  Walker = TGridWalker(Grid);
  WithColour = withColour;
  Started = false;
}

bool TPointByPointWalk::Next(TDraw3D& view, TPoint3D& point, TMessage& message) {
  // After the first visit each step goes from the view's R and S as the last visit left them; at
  // the end the view takes the walker's final place.
  if (Started && !Walker.Step(view.R, view.S)) {
    view.R = Walker.R();
    view.S = Walker.S();
    return false;
  }
  Started = true;
  view.R = Walker.R();
  view.S = Walker.S();
  message = EvaluatePoint(view, *Parameters, point, Failed);
  // The colour is evaluated only after x, y and z succeed; ColourAt then sets Failed to Colour.
  if (message == TMessage::None && WithColour) message = ColourAt(view, VisitColour);
  return message == TMessage::None;
}

TMessage TPointByPointWalk::GoAround(TDraw3D& view, TPoint3D* const (&corners)[3]) {
  return GoAroundEvaluating(view, *Parameters, corners, Failed);
}

TMessage TPointByPointWalk::ColourAt(const TDraw3D& view, double& colour) {
  Failed = TSurfaceFormula::Colour;
  return EvaluateColour(view, *Parameters, colour);
}
