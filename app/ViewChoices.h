// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "render/PanelFields.h"
#include "render/RunRequest.h"

// How the runs colour the surface, as chosen in the view window's menu.
enum class TColourChoice {
  TwoColours,  // the two flat colours, the picture as it always was
  ByHeight,    // by the z formula as the panel holds it when a run starts
  ByFormula,   // by a formula of r and s the user typed
};

// How the runs colour one surface.
struct TSurfaceColouring {
  TColourChoice Colour = TColourChoice::TwoColours;
  // The formula of ByFormula; empty until the user has typed one.
  std::string ColourFormula;

  // The colour formula a run of the surface of `texts` takes: none for the
  // two colours, the z formula as it stands for ByHeight.
  std::optional<std::string> RunColour(const TSurfaceTexts& texts) const {
    switch (Colour) {
    case TColourChoice::TwoColours: break;
    case TColourChoice::ByHeight: return texts.RovZ;
    case TColourChoice::ByFormula: return ColourFormula;
    }
    return std::nullopt;
  }
};

// The view window's choices for the runs: the colouring of the surface the
// panel edits, the light, which lights the whole picture, the lines style
// and the level lines. Each run and each drag step takes them as they stand
// when it starts.
struct TViewChoices : TSurfaceColouring {
  bool Light = false;
  // Whether the panel's two painters give way to the line drawing.
  bool Lines = false;
  // The level lines drawn over the runs' pictures; none: no level lines.
  std::optional<TLevelRequest> Levels;

  // The method a run of the panel's `method` takes: with the lines style,
  // its Layers and Sort draw the lines.
  TRunMethod RunMethod(TRunMethod method) const {
    const bool drawsLines = Lines && (method == TRunMethod::Layers || method == TRunMethod::Sort);
    return drawsLines ? TRunMethod::Lines : method;
  }
};
