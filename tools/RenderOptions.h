// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/NumberText.h"
#include "render/FrameMotion.h"
#include "render/PanelTexts.h"
#include "render/Renderer.h"
#include "render/Scene.h"
#include "render/Workers.h"

inline constexpr int DefaultFramesPerSecond = 25;

// What the command line of vantora-render asks for, read and checked: every
// value is in its range and the options fit together, so that a run of them
// can only fail on the panel's fields, the formulas or the files.
struct TRenderOptions {
  TPanelTexts Texts;
  // The fields whose options were given, which a scene file leaves as they are.
  std::vector<const TPanelField*> GivenFields;
  // The scene file whose view and surface the run paints in place of the
  // panel's defaults, and the file the run's scene is saved to.
  std::string SceneFile;
  std::string SaveSceneFile;
  // layers, sort, depth, both (layers and sort), all (the three) or none
  // (the grid evaluated for a mesh, nothing painted). Without --method:
  // none for a mesh alone, sort otherwise.
  std::string Method;
  // filled (the cells painted by the method) or lines (the cells' edges
  // with the hidden parts removed, by a method of their own: the method is
  // then "lines").
  std::string Style = "filled";
  std::string OutFile;
  // The depth picture with the painters' differences marked (--method all).
  std::string DiffFile;
  std::string MeshFile;
  std::optional<std::string> Colour;
  // A colour key below the picture: the map and the values of its ends.
  bool ColourKey = false;
  // The level lines drawn on the picture: the formula of --levels, with
  // the levels of --count or --at.
  std::optional<TLevelRequest> Levels;
  // What --count and --at gave, put into Levels once all options are read.
  int LevelCount = 0;
  std::vector<double> LevelValues;
  bool HasCount = false;
  bool HasAt = false;
  // The facet colours of the first surface, and the surfaces after it, as
  // a scene file gives them: the panel's colours and none without one.
  TFacetColours Facets;
  std::vector<TSceneSurface> MoreSurfaces;
  double Thickness = 0.0;
  int Frames = 0;  // 0: one picture, no turntable
  double AlfaStep = 0.0;
  bool HasAlfaStep = false;
  // --t FROM:TO: the formula letter T moved evenly from FROM in the first
  // frame to TO in the last; without it T stands for 0.
  bool HasT = false;
  double FromT = 0.0;
  double ToT = 0.0;
  // The frames of an animated GIF shown per second.
  int FramesPerSecond = DefaultFramesPerSecond;
  bool HasFramesPerSecond = false;
  double MaxVisits = TSweepLimits{}.MaxVisits;
  int Threads = AllCores();
  bool Stats = false;
  bool Quiet = false;
  bool Light = false;
  bool Partial = false;
  bool Help = false;
  bool Version = false;
};


// The value of T in frame `frame` (from 0) of the options' frames (at
// least 2), moved from FROM to TO (MovedT).
double FrameT(const TRenderOptions& options, int frame);

// Fills `options` from the arguments; returns why they are bad options (the
// tool then exits with 2), empty when they are good.
std::string ParseOptions(const std::vector<std::string>& arguments, TRenderOptions& options);

// The values of --at, "v1,v2,...", each read as ReadNumber reads it; false
// for an empty item or one that is no number.
bool ReadNumberList(const std::string& text, std::vector<double>& values);

// The range a number option takes, as its message and the usage state it:
// "above 0 and at most 1e6". Empty for an option of no such range.
std::string OptionRange(const std::string& option);
