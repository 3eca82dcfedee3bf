// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "graphics/Point3D.h"

// One corner of a mesh triangle: its vertex, and the texture coordinate it
// takes there. The two differ where welding joined points that lie at
// different places of the parameter plane (the seam of a torus).
struct TMeshCorner {
  int Vertex = 0;
  int TexCoord = 0;
};

// A parameter pair (r, s) used as a texture coordinate.
struct TTexCoord {
  double R = 0.0;
  double S = 0.0;
};

// A triangle mesh: vertices with one normal each, texture coordinates, and
// triangles whose corners go round counter-clockwise seen from the side
// their normal points to.
struct TMesh {
  std::vector<TPoint3D> Vertices;
  std::vector<TPoint3D> Normals;
  std::vector<TTexCoord> TexCoords;
  std::vector<std::array<TMeshCorner, 3>> Triangles;
};

// The vector of length zero or one along v.
TPoint3D UnitVector(TPoint3D v);

// The normal of the triangle a, b, c by the right-hand rule, as long as
// twice its area.
TPoint3D AreaNormal(TPoint3D a, TPoint3D b, TPoint3D c);

// The unit normal of the triangle a, b, c by the right-hand rule, or the zero
// vector for a triangle too thin to have one.
TPoint3D TriangleNormal(TPoint3D a, TPoint3D b, TPoint3D c);

// For every point, the point it is welded to: the target of the earliest
// point before it that is equal to it within `tolerance` in each coordinate,
// or itself if there is none. Targets are always their own targets.
std::vector<int> WeldTargets(const std::vector<TPoint3D>& points, double tolerance);

// The largest side of the box around the points; 0 for none.
double Extent(const std::vector<TPoint3D>& points);

// Each vertex's normal: the sum of the normals of the triangles around it,
// each weighted by its area, made unit length (zero where they cancel).
std::vector<TPoint3D> VertexNormals(const std::vector<TPoint3D>& vertices,
                                    const std::vector<std::array<TMeshCorner, 3>>& triangles);
