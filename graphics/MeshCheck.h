// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Mesh.h"

// What a triangle mesh is as a shape, from how its triangles share edges.
// An edge is a pair of vertices, whichever way a triangle passes it.
struct TMeshCheck {
  long long Triangles = 0;
  long long BoundaryEdges = 0;     // in one triangle only: where the mesh is open
  long long NonManifoldEdges = 0;  // in more than two triangles
  // In two triangles that pass it the same way, so that one of them is wound
  // against the other.
  long long OpposedEdges = 0;
  // Whether turning some triangles round makes every edge in two triangles
  // be passed once each way; not so for a one-sided surface such as a Möbius
  // strip or a Klein bottle.
  bool Orientable = true;
  // The volume the triangles enclose, positive when they go round their
  // outside counter-clockwise; a measure of the shape only when it is a
  // solid.
  double Volume = 0.0;

  bool Closed() const { return BoundaryEdges == 0; }
  // Closed, every edge in two triangles, and all wound alike: what a slicer
  // takes as a solid.
  bool Solid() const { return Triangles > 0 && Closed() && NonManifoldEdges == 0 && OpposedEdges == 0; }
};

using TMeshTriangles = std::vector<std::array<TMeshCorner, 3>>;

TMeshCheck CheckMesh(const TMesh& mesh);

// For every triangle whether to turn it round so that every edge in two
// triangles is passed once each way; the first triangle of each connected
// part keeps its winding. Nothing when no choice of turns does that (the
// surface is one-sided). Edges in more than two triangles are left aside.
std::optional<std::vector<bool>> ConsistentTurns(const TMeshTriangles& triangles);

// The sides of the triangles whose edge lies in no other triangle, where
// the mesh is open: {triangle, k} for the side from corner k to corner
// k + 1 (mod 3).
std::vector<std::array<int, 2>> OpenSides(const TMeshTriangles& triangles);

// The check in a line, its numbers grouped by "," whatever the locale:
// "closed, 2,304 triangles, volume 311.3", "open: 48 boundary edges,
// 1,600 triangles", "closed, not orientable, 2,304 triangles".
std::string MeshCheckText(const TMeshCheck& check);
