// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "graphics/ViewTurn.h"
#include "render/RunRequest.h"

// Frames in which the view turns and the formula letter T moves: the
// turntables and animations of vantora-render, and the view window's play
// and animation export. Each frame is a whole run of its own.

// The most frames of a run of frames: a turntable's files are numbered in
// four digits.
inline constexpr int MaxFrames = 9999;

// Ten turns a frame is more than any turntable needs; over MaxFrames frames
// the turned angle then stays below 4e7 degrees, where a double still holds
// it to 1e-8 degree.
inline constexpr double MaxAlfaStep = 3600.0;

// The largest size of either end of T's motion: the steps between the
// ends, and their multiples over any count of frames, stay finite.
inline constexpr double MaxTSize = 1e300;

// A frame's turn steps over the quarter turns by half a degree, as a drag
// does by a pixel's turn.
inline constexpr double FrameStepOver = 0.5;

// Whether T can move from `from` to `to`: two different numbers within
// MaxTSize.
inline bool IsTMotion(double from, double to) {
  const auto within = [](double value) { return std::isfinite(value) && std::fabs(value) <= MaxTSize; };
  return within(from) && within(to) && from != to;
}

// The value of T in frame `frame` (from 0) of `frames` (at least 2): `from`
// and `to` exactly at the ends, evenly between them. The last frame takes
// `to` itself, where from + (to - from) may round beside it.
inline double MovedT(double from, double to, int frame, int frames) {
  if (frame == frames - 1) return to;
  return from + frame * (to - from) / (frames - 1);
}

// The horizontal angle of frame `frame` (from 0): `first` turned by `step`
// degrees a frame, kept within (0, 360] and past the quarter turns the way
// it turns, as a drag keeps it.
inline double FrameAlfa(double first, double step, int frame) {
  return TurnedAlfa(first, frame * step, step < 0 ? -FrameStepOver : FrameStepOver);
}

// Frames that move T from FromT to ToT and turn the view by AlfaStep
// degrees a frame (0: the angle stays as given).
struct TFrameMotion {
  double FromT = 0.0;
  double ToT = 1.0;
  int Frames = 2;
  double AlfaStep = 0.0;
};

// The request of frame `frame` (from 0): `first`, the request of the scene
// as given, with its angle turned and T moved. An angle that is no number
// stays as it is, for the run to report.
inline TRunRequest FrameRequest(const TRunRequest& first, const TFrameMotion& motion, int frame) {
  TRunRequest request = first;
  request.VarT = MovedT(motion.FromT, motion.ToT, frame, motion.Frames);
  if (motion.AlfaStep == 0.0) return request;
  try {
    const double alfa = TextToReal(first.Scene.View.Alfa);
    request.Scene.View.Alfa = ShortestText(FrameAlfa(alfa, motion.AlfaStep, frame));
  } catch (const TNumberFormatError&) {
  } catch (const TFloatingPointFault&) {
  }
  return request;
}
