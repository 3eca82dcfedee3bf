// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphics/Point3D.h"
#include "render/Workers.h"

// One cell of the grid as the Sort method stores it: its four corners in the
// order that goes once around the cell, its squared distance from the eye and
// its colour value.
struct TCell {
  TPoint3D Corner0;
  TPoint3D Corner1;
  TPoint3D Corner2;
  TPoint3D Corner3;
  double Key = 0.0;
  double Colour = 0.0;  // the colour formula's value at Corner0, when there is one
};

// The cell store of the Sort method: one fixed array for the whole life of
// the program, so that no run allocates for its cells. Its size bounds the
// grid a Sort run accepts (447 x 447 grid points fit, 448 x 448 do not).
inline constexpr int CellCapacity = 200001;
extern TCell Cells[CellCapacity];

// Asks, once, for the store to be backed by huge pages. Called before the
// store is first filled; harmless where the system does not offer them.
void PrepareCellStore();

// Sorts Cells[lo..hi] in place by ascending key: a partition-exchange
// quicksort with the middle key as pivot. It is not stable, and the order it
// leaves among equal keys decides the picture, so the exchanges are exactly
// those of the plain recursive form; only the recursion is bounded, by
// recursing into the smaller part and looping over the larger.
void SortCells(int lo, int hi);
// The same order, with the two parts of each large partition sorted side by
// side by the workers: each part is sorted as the plain recursion sorts it,
// and no part touches the other's cells.
void SortCells(int lo, int hi, const TWorkers& workers);
