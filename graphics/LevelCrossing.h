// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "graphics/Point3D.h"

// Level lines on a surface drawn as triangles: a function known at the
// corners of a triangle is taken as linear across it, and its level line
// there is one straight piece between two of the triangle's edges, on the
// triangle itself, so it lies on the facet the picture paints. Pieces of
// neighbouring triangles meet on their shared edge, because both find the
// crossing of that edge from its two ends alone.
//
// A corner whose value equals the level counts as above it, so that every
// corner is above or below and a line never forks at a corner; a piece
// through two such corners runs along their edge.

// The piece of the level `level` on the triangle (a, b, c) whose corners have
// `valueA`, `valueB`, `valueC`: true, with its ends, where the level crosses
// the triangle; false where it misses it or only touches a corner.
bool LevelPiece(TPoint3D a, TPoint3D b, TPoint3D c, double valueA, double valueB, double valueC, double level,
                TPoint3D& from, TPoint3D& to);

// `count` levels spread evenly inside (low, high): low + k (high - low) /
// (count + 1) for k = 1 .. count, so that none sits on an end where the
// line would shrink to a point. None for a range of one value.
std::vector<double> EvenLevels(double low, double high, int count);
