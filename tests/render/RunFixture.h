// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/FloatingPointFault.h"
#include "graphics/Draw3D.h"
#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"

// One program's worth of run state on a headless host, with the panel at
// its defaults, the two flat colours and no light.
class TRunFixture : public ::testing::Test {
protected:
  TRunFixture() { View.SetImageSize(PictureSize, PictureSize); }

  // The request of a run of the texts, colour and light as they stand.
  TRunRequest Request(TRunMethod method) const { return PanelRequest(Texts, method, Colour, Light); }
  TRunOutcome Run(TRunMethod method) { return Renderer.Run(Request(method)).Outcome; }

  // Runs a method; returns the fault's text if a fault ended the run.
  std::string RunSort() { return FaultText(Run(TRunMethod::Sort)); }
  std::string RunLayers() { return FaultText(Run(TRunMethod::Layers)); }

  const TRunStats& Stats() const { return Renderer.LastRun(); }

  // Pixels that differ from the background colour.
  long PaintedPixels() const {
    long painted = 0;
    for (int y = 0; y < View.Image.Height(); ++y) {
      const std::uint8_t* row = View.Image.ScanLine(y);
      for (int x = 0; x < View.Image.Width(); ++x) {
        const std::uint8_t* pixel = row + 3 * x;
        if (pixel[0] != BackgroundColour.Blue || pixel[1] != BackgroundColour.Green ||
            pixel[2] != BackgroundColour.Red)
          ++painted;
      }
    }
    return painted;
  }

  TPanelTexts Texts;
  std::optional<std::string> Colour;
  bool Light = false;
  TDraw3D View;
  THeadlessHost Host;
  TRenderer Renderer{View, Host};

private:
  static std::string FaultText(const TRunOutcome& outcome) {
    return outcome.Kind == TOutcomeKind::Fault ? outcome.Text : std::string();
  }
};
