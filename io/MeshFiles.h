// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "graphics/Mesh.h"

// The mesh file formats, each made whole in memory as the bytes of the file.
// Numbers are written by std::to_chars, so they read back exactly and never
// depend on the locale.
enum class TMeshFormat { None, Obj, Stl, Ply };

// The format named by the file's extension (.obj, .stl, .ply, in any case);
// None for any other.
TMeshFormat MeshFormatOf(const std::string& path);

// Wavefront OBJ: "v" lines for the vertices, "vt" for the texture
// coordinates (r, s), "vn" for the normals, one per vertex, and "f" lines
// with vertex/texture/normal indices counted from 1.
std::string ObjBytes(const TMesh& mesh);

// Binary STL: an 80-byte header, the triangle count, and 50 bytes a
// triangle (its unit normal, its three corners as little-endian 32-bit
// floats, and a zero attribute word).
std::string StlBytes(const TMesh& mesh);

// ASCII PLY: vertices with their normals as doubles, faces as lists of three
// vertex indices counted from 0.
std::string PlyBytes(const TMesh& mesh);

// Why the mesh cannot be written in the format, or "": every coordinate
// must be a finite number of its kind, and binary STL holds 32-bit floats.
std::string MeshRangeProblem(const TMesh& mesh, TMeshFormat format);

// The bytes of the mesh in the given format.
std::string MeshBytes(const TMesh& mesh, TMeshFormat format);
