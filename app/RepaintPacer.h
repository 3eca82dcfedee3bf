// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// Decides which of a run's repaints bring the picture to the screen. A run
// repaints after every slab or every hundred cells; on a big grid that is
// hundreds of times a second, and pushing each picture to the display
// costs more than painting it, while the display shows no more than one
// picture a frame. So a picture goes to the screen when a frame has passed
// since the last one, or since the run started; the others only mark the
// screen as behind the picture, and the run's end catches up.
class TRepaintPacer {
public:
  using TClock = std::chrono::steady_clock;

  // The frame of a 60 Hz display, where the screen names none.
  static constexpr TClock::duration DefaultFrame = std::chrono::microseconds(16667);

  // A frame of zero brings every repaint to the screen.
  void SetFrame(TClock::duration frame) { Frame = frame; }
  TClock::duration FrameLength() const { return Frame; }

  // A frame begins now: as a run starts, and after a picture and the
  // message processing that follows it, so that a slow display still
  // leaves the run a whole frame of painting between two pictures.
  void BeginFrame();
  // A repaint: true when its picture is due on the screen. Either way the
  // screen is behind the picture until Shown.
  bool Due();
  void Shown() { ScreenBehind = false; }
  bool Behind() const { return ScreenBehind; }

private:
  TClock::duration Frame = DefaultFrame;
  TClock::time_point FrameStart = TClock::now();
  bool ScreenBehind = false;
};

// The length of a frame on a display refreshed `hertz` times a second; the
// default frame where the rate is unknown or unlikely (below 20 Hz or above
// 1000 Hz, as some virtual screens report).
TRepaintPacer::TClock::duration FrameOfRefreshRate(double hertz);
