#pragma once

#include "graphics/Mesh.h"
#include "render/SurfaceGrid.h"

// Points closer than this share of the surface's extent (the largest side of
// the box around it) in each coordinate are one vertex of the mesh: the
// seams of closed ranges, such as a torus over 0 .. 2 pi, and the poles of a
// sphere come together, so that a closed surface gives a closed mesh.
inline constexpr double WeldShare = 1e-9;

// The triangle mesh of a run's grid. Each cell between neighbouring grid
// points is split as the runs split it, along the diagonal from its first
// corner (r, s) to its third (r + DR, s + DS), into the triangles
// (corner 0, corner 1, corner 2) and (corner 2, corner 3, corner 0), which go
// round the side the facet rule calls the front. Texture coordinates are the
// grid points' (r, s). Points are welded; triangles that welding collapses,
// and those at a grid point where a formula failed, are left out.
//
// A thickness above 0 makes a solid: two sheets, each half the thickness
// away from the surface along its normals, the one behind the surface turned
// inside out, and walls joining them along every open edge. The sheets lie
// on both sides so that a one-sided surface such as a Möbius strip closes
// too: across its seam one sheet runs on into the other.
TMesh SurfaceMesh(const TSurfaceGrid& grid, double thickness);
