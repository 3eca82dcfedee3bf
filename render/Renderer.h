// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expr/Messages.h"
#include "graphics/Draw3D.h"
#include "render/BlockWalk.h"
#include "render/Cells.h"
#include "render/Colouring.h"
#include "render/Host.h"
#include "render/PanelFields.h"
#include "render/RunOutcome.h"
#include "render/RunParameters.h"
#include "render/RunRequest.h"
#include "render/SlabsAhead.h"
#include "render/SurfaceGrid.h"
#include "render/SurfacePaint.h"
#include "render/Timing.h"
#include "render/Walk.h"
#include "render/Workers.h"

// What the last run did, for the read-outs of the command-line renderer and
// for the tests.
struct TRunStats {
  long long GridPoints = 0;    // points of one walk over the grids of all the surfaces
  long long Walks = 0;         // walks over a surface's grid, the first passes included
  long long CellsPainted = 0;  // cells painted, a cell painted twice counted twice
  long long Slabs = 0;
  long long Repaints = 0;
  double DepthMin = 0.0;
  double DepthMax = 0.0;
  double Seconds = 0.0;
  // The phases of a Sort run: evaluating and storing the cells, sorting
  // them, painting them.
  double FillSeconds = 0.0;
  double SortSeconds = 0.0;
  double PaintSeconds = 0.0;
  // A Depth run's pixels: those it weighed against the nearest point, and
  // those it wrote.
  long long PixelsTested = 0;
  long long PixelsWritten = 0;
  // The least and the greatest value of the colour formula at the grid
  // points, the range a coloured run spreads over the colour map; none for
  // a run in the two flat colours, or one that ended before its first walk
  // over the grid did.
  std::optional<double> ColourMin;
  std::optional<double> ColourMax;
  // The levels whose lines the run drew, in the order asked for; none for a
  // run asked for no level lines, or one that ended before it drew them.
  std::optional<std::vector<double>> Levels;
  bool Completed = false;  // false when the run ended on a message or a fault
};

// What a run gives back: how it ended and what it did. The picture stays
// in the view's image, which Picture points at.
struct TRunResult {
  TRunOutcome Outcome;
  TRunStats Stats;
  const TImage* Picture = nullptr;
};

// How much a Layers sweep may do, counted in visits of grid points: its
// first walk visits every point once, and each slab walks the whole grid
// again and repaints, a repaint costing about as much as walking
// RepaintVisits points. A sweep of MaxVisits takes one to one and a half
// minutes of CPU with the cheapest formulas here (x = r, y = s, z = 0, a
// plate), about three with the default torus; anything more is refused
// before the
// first slab, so that input such as 2147483647 segments or a surface a
// million r steps deep ends at once with a message instead of holding the
// program for hours. A user who means it lifts the limit
// (vantora-render --max-visits).
struct TSweepLimits {
  double MaxVisits = 1e10;
  double RepaintVisits = 1e4;

  // The visits of the slab walks and their repaints.
  double SweepVisits(double slabs, long long gridPoints) const {
    return slabs * (static_cast<double>(gridPoints) + RepaintVisits);
  }
};

// The two painting methods and the ratio of their times. A run reads its
// request's texts as it starts, paints into the view's image and asks the
// host to repaint, report and show its time. Whatever ends a run early, a
// formula's message, a refusal of input the run cannot handle, a
// floating-point fault or a malformed number field, goes to the host's
// error box, and the run's result holds it.
class TRenderer {
public:
  // The runs use `threads` threads (all cores unless told); one keeps
  // everything on the calling thread. The pictures, messages and counts are
  // the same for any count.
  TRenderer(TDraw3D& view, THost& host, TSweepLimits limits = {}, int threads = AllCores())
      : View(view), Host(host), Limits(limits), Workers(threads) {}

  // Paints the request's scene, its surfaces together, by its method; a
  // scene of no surface is refused with a message.
  TRunResult Run(const TRunRequest& request);
  TRunOutcome Ratio();
  // Prepares as a run of `request` does and evaluates the surface at the
  // points of the run's grid, for a mesh; nothing is painted. A formula
  // failing at a point leaves it out and is counted in the grid rather than
  // ending the command. A mesh is made of one surface: a scene of any other
  // count is refused with a message.
  TRunOutcome EvaluateGrid(const TRunRequest& request, TSurfaceGrid& grid);

  // The renderer points at its own walk.
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  const TRunStats& LastRun() const { return Stats; }
  // The values the last run read, its compiled formulas and the durations
  // of the last completed run of each method; the tests set them as
  // earlier runs would have left them.
  const TRunParameters& RunParameters() const { return Parameters; }
  TRunParameters& RunParameters() { return Parameters; }
  int Threads() const { return Workers.Count(); }
  // The runs' threads, for work beside the runs (a picture's export).
  TSideBySide SideBySide() const { return SideBySideOn(Workers); }
  // The Sort runs' cell store, mapped at its first use and kept for the
  // later runs; the tests look into it.
  TCellStore& CellStore() { return CellMemory.Store(); }
  // The tests and fuzzers split small grids as finely as large ones.
  void SetGrain(TWorkGrain grain) { Workers.SetGrain(grain); }
  // The walk the runs take in place of the renderer's own walk in blocks:
  // the tests and fuzzers compare that walk with the point-by-point one.
  void SetSurfaceWalk(TSurfaceWalk& walk) { Walk = &walk; }

private:
  // Runs a method; what ended it is the outcome.
  template <typename TMethod>
  TRunOutcome RunMethod(TMethod method);
  // Takes the request a run or a grid's evaluation reads as it starts;
  // false when the request has no surface, or more than one where only
  // one is taken (`manySurfaces` false), which is refused.
  bool TakeRequest(const TRunRequest& request, bool manySurfaces);
  // Makes surface `surface` of the run the current one: its grid in the
  // view's ranges and steps, its formulas those that the messages name and,
  // with UseSurface, those the run's walk evaluates.
  void SelectSurface(std::size_t surface);
  // The parameters a surface of the run is read and compiled into: the
  // first surface's are Parameters itself.
  TRunParameters& SurfaceParameters(std::size_t surface);
  const TRunParameters& SurfaceParameters(std::size_t surface) const;
  void UseSurface(std::size_t surface);
  // How each surface of the run paints its facets.
  TSceneColours SceneColours() const;
  void Layers();
  // The slab walks of a Layers run, from `first` by `step` below `last`:
  // in order, each painting as it walks, or collected side by side by the
  // workers and painted in order. False when a slab ended the run.
  bool SweepInOrder(const TSceneColours& colours, double first, double last, double step);
  bool SweepAhead(const TSceneColours& colours, double first, double last, double step);
  // Paints the slabs in order as the workers collect them.
  bool PaintAhead(TSlabsAhead& slabs, const TSlabsAhead::TCollect& collect, const TSceneColours& colours);
  void Sort();
  // The line drawing: the grid of each surface evaluated as for a mesh,
  // then their edges with the parts the surfaces hide removed
  // (graphics/HiddenLines.h), in black on the cleared picture.
  TRunOutcome RunLines();
  void Lines(const std::vector<TSurfaceGrid>& grids);
  // Prepares as a run does and evaluates the grid of every surface of the
  // request taken, for a mesh or the line drawing.
  TRunOutcome EvaluateGrids(std::vector<TSurfaceGrid>& grids);
  // The level lines of the request over a completed run's picture
  // (render/LevelLines.h): on the grids of the cells the filled methods
  // painted, or on the line drawing's own grids, one a surface. Their time
  // is not the method's. The outcome of the run, or the failure of the
  // level formula.
  TRunOutcome RunLevels(const TRunOutcome& painted);
  bool DrawLevels(const std::vector<TSurfaceGrid>& grids);
  void Depth();
  // Prepares a run and fills the cell store as Sort and Depth share it, `n`
  // cells of all the surfaces, surface after surface, with `colours` made
  // for the run's surfaces; false when the run ended there.
  bool StoreCells(TSceneColours& colours, int& n);
  // What a run prepares before its time starts: the pool for the methods'
  // runs at or above the grain, and the cell store's pages for Sort and Depth; nothing
  // for a mesh's grid, which takes no threads.
  enum class TRunKind { Layers, Sort, Mesh };
  bool PrepareRun(TRunKind kind);
  // Reads the fields of every surface of the request: the first into the
  // view and the parameters, as a run of one surface reads them, the others
  // into their own, and each surface's grid, undivided, into `grids`.
  void ReadSurfaces(std::vector<TGrid>& grids);
  // Compiles the current surface's formulas and checks its walk.
  bool CompileSurface();
  bool Compile(const std::string& formula, const char* label, TPostfix& code);
  // The label and the text of the formula whose evaluation at the point
  // where the walk stopped gives the message.
  std::pair<const char*, std::string> FailingFormula(TSurfaceFormula formula) const;
  bool CheckWalk();
  // Ends the run on a walk of the current surface that would never end in
  // `parameter` (r or s).
  bool RefuseStall(char parameter);
  // Counts the cells of a Sort walk over the grid into `cells`; refuses a
  // walk that would never end, and a grid of more than `limit` cells with
  // the text refusal() gives.
  bool AdmitCells(long long limit, std::string (*refusal)(), long long& cells);
  bool Refuse(const std::string& message);
  // Ends the run on a formula's message, naming the formula as the panel
  // labels and holds it: "y(r,s) = cos(r", and in a scene of several
  // surfaces the surface too: "surface 2: y(r,s) = cos(r".
  bool RefuseFormula(TMessage message, const char* label, const std::string& formula);
  // True for a completed walk; otherwise shows why it ended and is false.
  bool WalkCompleted(TWalkEnd end, TMessage message);
  // The same for a walk other than the run's own, whose message came from
  // `formula`.
  bool WalkCompleted(TWalkEnd end, TMessage message, TSurfaceFormula formula);
  // Repaints, tells the host how far the run has come, and ends the run
  // when the host asks it to stop.
  void Repaint();
  double Progress() const;
  void Finish(double& duration, void (THost::*show)(const std::string&));

  TDraw3D& View;
  TRunParameters Parameters;
  TRunRequest Request;
  // The surfaces of the run, as it read them: their grids, divided, and
  // the parameters of those after the first, whose are Parameters itself,
  // with their compiled formulas.
  std::vector<TGrid> SurfaceGrids;
  std::vector<TRunParameters> MoreParameters;
  std::size_t Current = 0;           // the surface the messages name
  std::size_t WalkPrepared = 0;      // the surface the run's walk evaluates
  double SweepStep = 0.0;            // the depth of a Layers run's slab
  THost& Host;
  TSweepLimits Limits;
  TWorkers Workers;
  TCellMemory CellMemory;
  TBlockWalk BlockWalk{Workers};
  TSurfaceWalk* Walk = &BlockWalk;
  TStopwatch Stopwatch;
  TRunStats Stats;
  TRunOutcome Outcome;
};

// The ranges and steps of the grid a run of the panel's `texts` walks, into
// `view`, read and divided exactly as the run reads and divides them, so
// that a caller can weigh the run's grid before running it. Throws as the
// run's reading does (TInputError, TFloatingPointFault).
void ReadRunGrid(const TPanelTexts& texts, TDraw3D& view, TRunParameters& parameters);

// The texts of the refusals, shared with the tests.
std::string WalkRefusal(char parameter, double first, double last, int segments);
std::string StoreRefusal();
std::string SceneStoreRefusal();
std::string SurfaceCountRefusal(std::size_t surfaces);
// A message about surface `surface` (from 0) of a scene of several; the
// message alone for a scene of one.
std::string OfSurface(std::size_t surface, std::size_t surfaces, const std::string& message);
std::string GridRefusal(double gridPoints, const TSweepLimits& limits);
std::string SweepRefusal(double step);
std::string SlabBudgetRefusal(double slabs, long long gridPoints, const TSweepLimits& limits);
