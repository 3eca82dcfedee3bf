// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "graphics/Draw3D.h"
#include "render/RunParameters.h"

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

  // Sets the run's colour formula and the view's light for a run whose z
  // formula is `rovZ`.
  void ApplyTo(TRunParameters& parameters, TDraw3D& view, const std::string& rovZ) const {
    switch (Colour) {
    case TColourChoice::TwoColours: parameters.RovColour.reset(); break;
    case TColourChoice::ByHeight: parameters.RovColour = rovZ; break;
    case TColourChoice::ByFormula: parameters.RovColour = ColourFormula; break;
    }
    view.Light = Light;
  }
};
