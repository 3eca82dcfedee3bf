// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "render/PanelFields.h"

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
// panel edits, and the light, which lights the whole picture. Each run and
// each drag step takes them as they stand when it starts.
struct TViewChoices : TSurfaceColouring {
  bool Light = false;
};
