// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "render/PanelTexts.h"
#include "render/Renderer.h"
#include "render/Scene.h"

// The work a command line asks for: the methods it runs and whether it
// writes a mesh.
struct TWorkAsked {
  bool Layers = false;
  bool Sort = false;
  bool Mesh = false;
};

// Weighs the grids the runs would walk, those of all the scene's surfaces
// together, against every limit the asked work has, before any of it is
// done: a Layers run's first walks against its visits (the slab budget,
// which depends on the depths the first walks find, is left to the run), a
// Sort run's cells against its store, and a mesh's points against the most
// a mesh takes. Returns the first refusal,
// with the grid's size in it ("the mesh would have 4,004,001 points, more
// than 1,000,000; use fewer segments"), or empty when the work fits. Fields
// the runs cannot read, and walks that would never end, are left to the
// runs, which report them as the program does.
std::string WorkLimitProblem(const TScene& scene, const TWorkAsked& work, const TSweepLimits& limits);

