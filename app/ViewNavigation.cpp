// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewNavigation.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "app/ControlPanel.h"
#include "base/CheckedArithmetic.h"
#include "base/NumberText.h"
#include "graphics/ViewTurn.h"
#include "render/PanelTexts.h"

namespace {

// Resets a flag however the scope is left, a fault or an exception included.
class TFlagWhile {
public:
  explicit TFlagWhile(bool& flag) : Flag(flag) { Flag = true; }
  ~TFlagWhile() { Flag = false; }
  TFlagWhile(const TFlagWhile&) = delete;
  TFlagWhile& operator=(const TFlagWhile&) = delete;

private:
  bool& Flag;
};

}  // namespace

TViewAngles TurnedView(TViewAngles atPress, int dx, int dy) {
  // The surface follows the hand. The picture's rightward axis is
  // (-sin Alfa, cos Alfa, 0), so a larger Alfa moves the side of the surface
  // that faces the eye to the left: a drag to the right lowers Alfa. A larger
  // Beta lifts the eye and so lowers the near side in the picture: a drag
  // downwards, towards larger rows, raises Beta.
  const double alongX = DegreesPerPixel * dx;
  const double alongY = DegreesPerPixel * dy;
  // A step past a singular angle goes on the way the mouse went; a drag that
  // has not moved that way goes as a drag to the right or downwards does.
  const double stepX = dx < 0 ? -DegreesPerPixel : DegreesPerPixel;
  const double stepY = dy < 0 ? -DegreesPerPixel : DegreesPerPixel;

  const double alfa = TurnedAlfa(atPress.Alfa, -alongX, -stepX);
  double beta = std::clamp(atPress.Beta + alongY, -90.0, 90.0);
  if (beta == 0) beta = stepY;
  return {alfa, beta};
}

double ZoomedDistance(double distance, int notches) {
  for (; notches > 0; --notches) distance = CheckedResult(distance / DistancePerNotch);
  for (; notches < 0; ++notches) distance = CheckedResult(distance * DistancePerNotch);
  return distance;
}

TViewNavigation::TViewNavigation(TControl_Panel& controlPanel, QWidget& view) : ControlPanel(controlPanel) {
  // The image and its panel leave the mouse to the window, so every press,
  // move and wheel turn over the window reaches it.
  view.installEventFilter(this);
}

bool TViewNavigation::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseButtonRelease: {
    const auto& mouse = *static_cast<QMouseEvent*>(event);
    if (mouse.button() != Qt::LeftButton) break;
    const QPoint position = mouse.position().toPoint();
    event->type() == QEvent::MouseButtonRelease ? Release(position) : Press(position);
    return true;
  }
  case QEvent::MouseMove:
    if (!Dragging) break;
    Drag(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  case QEvent::Wheel:
    Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;
  default:
    break;
  }
  return QObject::eventFilter(watched, event);
}

void TViewNavigation::Press(QPoint position) {
  if (Dragging) return;
  // A drag turns the view from the angles the fields hold now.
  TViewAngles atPress;
  const bool read = ControlPanel.Reported([&] {
    atPress.Alfa = FieldToReal(&TViewTexts::Alfa, ControlPanel.Text(&TViewTexts::Alfa));
    atPress.Beta = FieldToReal(&TViewTexts::Beta, ControlPanel.Text(&TViewTexts::Beta));
  });
  if (!read) return;
  Dragging = true;
  PressPosition = position;
  AtPress = atPress;
}

void TViewNavigation::Drag(QPoint position) {
  ShowTurnedView(position);
  PaintPending();
}

void TViewNavigation::Release(QPoint position) {
  if (!Dragging) return;
  ShowTurnedView(position);
  Dragging = false;
  PaintPending();
}

void TViewNavigation::Wheel(int angleDelta) {
  WheelRest += angleDelta;
  const int notches = WheelRest / WheelNotch;
  WheelRest %= WheelNotch;
  if (notches == 0) return;
  double distance = 0;
  const bool read = ControlPanel.Reported([&] {
    distance = ZoomedDistance(FieldToReal(&TViewTexts::D, ControlPanel.Text(&TViewTexts::D)), notches);
  });
  if (!read) return;
  Show(&TViewTexts::D, distance);
  PaintPending();
}

void TViewNavigation::ShowTurnedView(QPoint position) {
  const QPoint moved = position - PressPosition;
  const TViewAngles view = TurnedView(AtPress, moved.x(), moved.y());
  Show(&TViewTexts::Alfa, view.Alfa);
  Show(&TViewTexts::Beta, view.Beta);
}

void TViewNavigation::Show(TFieldText field, double value) {
  if (ControlPanel.SetText(field, ShortestText(value))) Pending = true;
}

void TViewNavigation::PaintPending() {
  // Inside a run the thread belongs to it; RunEnded comes back here.
  if (Painting || ControlPanel.RunInProgress()) return;
  const TFlagWhile painting(Painting);
  while (Pending) {
    Pending = false;
    ControlPanel.HideSort();
    // The run has shown why it could not paint; the drag ends there, so
    // that the message is not repeated at every move.
    if (!ControlPanel.LastRun().Completed) EndDrag();
  }
}

void TViewNavigation::RunEnded() { PaintPending(); }

void TViewNavigation::EndDrag() {
  Dragging = false;
  Pending = false;
}
