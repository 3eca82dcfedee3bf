// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

#include <string>

#include "base/NumberText.h"
#include "render/PanelFields.h"

class QWidget;
class TControl_Panel;

// The horizontal and vertical angle of a view, in degrees.
struct TViewAngles {
  double Alfa = 0.0;
  double Beta = 0.0;
};

// Degrees a drag turns the view per pixel of mouse movement.
inline constexpr double DegreesPerPixel = 0.5;
// One notch of a mouse wheel, in Qt's eighths of a degree.
inline constexpr int WheelNotch = 120;
// The factor a notch changes the centre distance by.
inline constexpr double DistancePerNotch = 1.1;

// The view a drag by (dx, dy) pixels from the press leads to, from the angles
// the panel held at the press. The horizontal angle is brought into (0, 360],
// the only turn in which the view set-up draws the axes as they are; the
// vertical angle is kept within -90 to 90. Angles the set-up cannot take are
// stepped over in the direction of the movement: a vertical angle of 0
// (division by zero) and horizontal angles of whole quarter turns (there
// rounding can leave a square root of a negative number).
TViewAngles TurnedView(TViewAngles atPress, int dx, int dy);

// The centre distance after `notches` notches of the wheel, forward positive.
// Forward brings the eye nearer, as in other viewers where the wheel forward
// zooms in: each notch divides the distance by 1.1, each notch backward
// multiplies it by 1.1.
double ZoomedDistance(double distance, int notches);


// Turning and zooming the view with the mouse in the view window. A drag with
// the left button turns the view, the wheel changes the centre distance; each
// writes the new values into the panel's fields and repaints with a Sort run,
// exactly as a click on "Sort" does.
//
// A run keeps the thread, and the mouse messages that arrive meanwhile are
// handled when it processes its waiting messages, inside the run. Those only
// update the fields; the run under way paints on with the view it has read,
// and when it returns, one more run paints the fields as they then stand. So
// runs never nest, the moves of one run's time are merged, and the picture
// always ends as that of the last move or of the release.
class TViewNavigation final : public QObject {
  Q_OBJECT

public:
  TViewNavigation(TControl_Panel& controlPanel, QWidget& view);

  // The panel calls this whenever a run has returned.
  void RunEnded();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Press(QPoint position);
  void Drag(QPoint position);
  void Release(QPoint position);
  void Wheel(int angleDelta);
  void ShowTurnedView(QPoint position);
  void Show(TFieldText field, double value);
  void PaintPending();
  void EndDrag();

  TControl_Panel& ControlPanel;
  bool Dragging = false;
  QPoint PressPosition;
  TViewAngles AtPress;
  // Wheel movement short of a notch, kept for the next turn.
  int WheelRest = 0;
  // The fields hold a view that no run has painted yet.
  bool Pending = false;
  bool Painting = false;
};
