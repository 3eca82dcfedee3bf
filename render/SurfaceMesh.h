// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "graphics/Mesh.h"
#include "render/SurfaceGrid.h"

// Points closer than this share of the surface's extent (the largest side of
// the box around it) in each coordinate are one vertex of the mesh: the
// seams of closed ranges, such as a torus over 0 .. 2 pi, and the poles of a
// sphere come together, so that a closed surface gives a closed mesh.
inline constexpr double WeldShare = 1e-9;

// Why a grid gives no solid.
enum class TMeshProblem {
  None,
  NotOrientable,  // a one-sided surface has no front sheet and back sheet
  NotManifold,    // the surface meets itself along edges of more than two triangles
  BeyondRange,    // the sheets lie beyond the double range
};

// "the surface is one-sided (not orientable): a thickness makes no solid
// of it", and the like.
std::string MeshProblemText(TMeshProblem problem);

// A mesh, or why there is none (then the mesh is empty).
struct TMeshOutcome {
  TMesh Mesh;
  TMeshProblem Problem = TMeshProblem::None;
};

// The triangle mesh of a grid. Each cell between neighbouring grid points
// is split as the runs split it, along the diagonal from its first corner
// (r, s) to its third (r + DR, s + DS), into the triangles (corner 0,
// corner 1, corner 2) and (corner 2, corner 3, corner 0), which go round the
// side the facet rule calls the front. Texture coordinates are the grid
// points' (r, s). Points are welded, vertices numbered in the order of their
// first grid point; triangles that welding collapses (at poles and seams),
// and those at a grid point where a formula failed, are left out.
//
// A thickness above 0 makes a solid of a two-sided surface: a front sheet
// half the thickness out along the vertex normals, wound as the surface, a
// back sheet half the thickness in, wound the other way, and walls joining
// them along the surface's open edges. A closed surface gives two closed
// shells, one inside the other. A one-sided surface (a Möbius strip, a
// Klein bottle) has no front and back to offset: it gives NotOrientable;
// one whose grid meets itself along an edge of more than two triangles
// gives NotManifold, as its sheets would.
TMeshOutcome SurfaceMesh(const TSurfaceGrid& grid, double thickness);
