// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests that compare whole runs share: the pictures a run shows,
// and the thread counts and grains they run on.

#include <cstdint>
#include <vector>

#include "graphics/Draw3D.h"
#include "render/HeadlessHost.h"
#include "render/Workers.h"

inline std::vector<std::uint8_t> PictureBytes(const TImage& image) {
  const std::size_t bytes = image.BytesPerLine() * static_cast<std::size_t>(image.Height());
  return {image.Bits(), image.Bits() + bytes};
}

// Remembers the picture at every repaint, as a screen would show it, and
// asks the run to stop after `StopAfter` repaints (0: never).
class TScreenHost : public THeadlessHost {
public:
  explicit TScreenHost(const TDraw3D& view) : View(view) {}
  void RepaintImage() override {
    THeadlessHost::RepaintImage();
    Pushed.push_back(PictureBytes(View.Image));
  }
  bool StopRequested() override { return StopAfter > 0 && Repaints >= StopAfter; }
  std::vector<std::vector<std::uint8_t>> Pushed;
  int StopAfter = 0;

private:
  const TDraw3D& View;
};

// How a run is threaded: the program's grain on one thread or on two, and
// grains so fine that small grids take many full blocks and are split
// wherever a run splits its work, on two threads and on three (more than
// this machine may have).
struct TThreading {
  const char* Name;
  int Threads;
  TWorkGrain Grain;
};

inline const TThreading Threadings[] = {
    {"one thread", 1, {}},
    {"two threads", 2, {}},
    {"two threads, fine grain", 2, {16, 64}},
    {"three threads, fine grain", 3, {8, 32}},
};
