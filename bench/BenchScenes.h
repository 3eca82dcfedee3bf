// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "graphics/Draw3D.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"

// The panel texts of the torus part of the default run over an n x n grid of
// points: r from 0 and s from 3.14, both to about 6.28, the upper limits
// chosen so that the accumulated steps give exactly n values of each. TPanelTexts{} is the
// default run itself (41 x 21).
TPanelTexts TorusPanel(int points);

// A view and its renderer on a headless host, as one program has them, and
// the texts, colour formula and light its runs are asked for. Its runs take
// `threads` threads, all cores unless told.
struct TBenchProgram {
  explicit TBenchProgram(int threads = AllCores());
  TRunRequest Request(TRunMethod method) const { return PanelRequest(Texts, method, Colour, Light); }

  TPanelTexts Texts;
  std::optional<std::string> Colour;
  bool Light = false;
  TDraw3D View;
  THeadlessHost Host;
  TRenderer Renderer;
};
