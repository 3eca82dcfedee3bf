// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/ViewTurn.h"

#include <cmath>

namespace {

double WithinOneTurn(double alfa) {
  const double turned = std::fmod(alfa, 360.0);
  // fmod keeps the sign of its argument, so -30 stays -30 and becomes 330, while 0 or 720 become
  // 360, the top of (0, 360].
  return turned <= 0 ? turned + 360.0 : turned;
}

bool IsQuarterTurn(double alfa) { return std::fmod(alfa, 90.0) == 0; }

}  // namespace

double TurnedAlfa(double alfa, double degrees, double stepOver) {
  const double turned = WithinOneTurn(alfa + degrees);
  return IsQuarterTurn(turned) ? WithinOneTurn(turned + stepOver) : turned;
}
