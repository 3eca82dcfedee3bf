// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RepaintPacer.h"

void TRepaintPacer::BeginFrame() { FrameStart = TClock::now(); }

bool TRepaintPacer::Due() {
  // Every repaint marks the screen as behind, even a due one, until Shown clears the mark.
  ScreenBehind = true;
  return TClock::now() - FrameStart >= Frame;
}

TRepaintPacer::TClock::duration FrameOfRefreshRate(double hertz) {
  // The negated test also sends NaN to the default. For example, 144 Hz gives about 6944 µs.
  if (!(hertz >= 20 && hertz <= 1000)) return TRepaintPacer::DefaultFrame;
  return std::chrono::duration_cast<TRepaintPacer::TClock::duration>(std::chrono::duration<double>(1 / hertz));
}
