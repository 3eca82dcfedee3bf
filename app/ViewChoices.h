// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "render/PanelFields.h"
#include "render/RunRequest.h"

// How the runs colour the surface, as chosen in the view window's menu.
enum class TColourChoice {
  TwoColours,  // the two flat colours, the picture as it always was
  ByHeight,    // by the z formula as the panel holds it when a run starts
  ByFormula,   // by a formula of r and s the user typed
};

// The view window's choices for the runs; each run and each drag step takes
// them as they stand when it starts.
struct TViewChoices {
  TColourChoice Colour = TColourChoice::TwoColours;
  // The formula of ByFormula; empty until the user has typed one.
  std::string ColourFormula;
  bool Light = false;
  // Whether the panel's two painters give way to the line drawing.
  bool Lines = false;
  // The level lines drawn over the runs' pictures; none: no level lines.
  std::optional<TLevelRequest> Levels;

  // The request for a run of the panel's `texts` by `method`, coloured and
  // lit as chosen, with the level lines chosen; with the lines style, the
  // panel's Layers and Sort draw the lines.
  TRunRequest Request(const TPanelTexts& texts, TRunMethod method) const {
    std::optional<std::string> colour;
    switch (Colour) {
    case TColourChoice::TwoColours: break;
    case TColourChoice::ByHeight: colour = texts.Surface.RovZ; break;
    case TColourChoice::ByFormula: colour = ColourFormula; break;
    }
    const bool drawsLines = Lines && (method == TRunMethod::Layers || method == TRunMethod::Sort);
    TRunRequest request = PanelRequest(texts, drawsLines ? TRunMethod::Lines : method, std::move(colour), Light);
    request.Levels = Levels;
    return request;
  }
};
