#include "render/Walk.h"

#include <cmath>

bool WalkCanEnd(double first, double step, double last) {
  if (step > 0) return true;
  return first + step > last;
}

double EstimateWalkValues(double first, double step, double last) {
  const double steps = std::floor((last - first) / step);
  return std::isnan(steps) ? 1.0 : std::fmax(1.0, steps + 1.0);
}

TCellCount CountSortCells(const TDraw3D& view, long long limit) {
  long long cells = 0;
  double r = view.R1;
  do {
    const double rBefore = r;
    double s = view.S1;
    do {
      const double sBefore = s;
      if (++cells > limit) return {cells, TWalkEnd::Stopped};
      // The corner order: up in s, up in r, down in s, down in r.
      s = s + view.DS;
      r = r + view.DR;
      s = s - view.DS;
      r = r - view.DR;
      s = s + view.DS;
      if (s <= view.S2 && !(s > sBefore)) return {cells, TWalkEnd::StalledInS};
    } while (s <= view.S2);
    r = r + view.DR;
    if (r <= view.R2 && !(r > rBefore)) return {cells, TWalkEnd::StalledInR};
  } while (r <= view.R2);
  return {cells, TWalkEnd::Completed};
}
