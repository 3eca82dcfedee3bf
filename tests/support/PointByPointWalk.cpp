// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PointByPointWalk.h"

#include "render/Facet.h"

void TPointByPointWalk::Start(const TDraw3D& view, TVisitShape) {
  Grid = GridOf(view);
  Walker = TGridWalker(Grid);
  Started = false;
}

bool TPointByPointWalk::Next(TDraw3D& view, TPoint3D& point, TMessage& message) {
  if (Started && !Walker.Step(view.R, view.S)) {
    view.R = Walker.R();
    view.S = Walker.S();
    return false;
  }
  Started = true;
  view.R = Walker.R();
  view.S = Walker.S();
  message = EvaluatePoint(view, *Parameters, point);
  return message == TMessage::None;
}

TMessage TPointByPointWalk::GoAround(TDraw3D& view, TPoint3D* const (&corners)[3]) {
  return GoAroundEvaluating(view, *Parameters, corners);
}
