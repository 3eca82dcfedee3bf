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

  // The request for a run of the panel's `texts` by `method`, coloured and
  // lit as chosen.
  TRunRequest Request(const TPanelTexts& texts, TRunMethod method) const {
    std::optional<std::string> colour;
    switch (Colour) {
    case TColourChoice::TwoColours: break;
    case TColourChoice::ByHeight: colour = texts.Surface.RovZ; break;
    case TColourChoice::ByFormula: colour = ColourFormula; break;
    }
    return PanelRequest(texts, method, std::move(colour), Light);
  }
};
