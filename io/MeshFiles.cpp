// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/MeshFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

void AppendNumber(std::string& out, double value) {
  std::array<char, 32> buffer;
  // Without a format, to_chars writes the shortest text that reads back to the same double.
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), end);
  static_cast<void>(error);  // 32 characters hold every double's shortest text
}

void AppendNumber(std::string& out, long long value) {
  // 24 characters hold any long long with its sign.
  std::array<char, 24> buffer;
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), end);
  static_cast<void>(error);
}

void AppendLine(std::string& out, const char* tag, double a, double b) {
  out += tag;
  out += ' ';
  AppendNumber(out, a);
  out += ' ';
  AppendNumber(out, b);
  out += '\n';
}

void AppendPoint(std::string& out, TPoint3D p) {
  AppendNumber(out, p.x);
  out += ' ';
  AppendNumber(out, p.y);
  out += ' ';
  AppendNumber(out, p.z);
}

void AppendLittleEndian(std::string& out, std::uint32_t word, int bytes) {
  // Lowest byte first, whatever the host order: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((word >> (8 * i)) & 0xFF);
}

void AppendFloat(std::string& out, double value) {
  // MeshRangeProblem is what checks that coordinates fit a float before STL is written.
  const auto single = static_cast<float>(value);
  std::uint32_t word = 0;
  // memcpy copies the float's bit pattern into the word without breaking aliasing rules.
  std::memcpy(&word, &single, sizeof word);
  AppendLittleEndian(out, word, 4);
}

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TMeshFormat MeshFormatOf(const std::string& path) {
  // Matching is case-insensitive: "Model.OBJ" gives Obj, while "model.objx" or a bare "obj" gives
  // None.
  const std::string lowered = Lowered(path);
  if (EndsWith(lowered, ".obj")) return TMeshFormat::Obj;
  if (EndsWith(lowered, ".stl")) return TMeshFormat::Stl;
  if (EndsWith(lowered, ".ply")) return TMeshFormat::Ply;
  return TMeshFormat::None;
}

namespace {

// Room for the text of a mesh, so that a file of tens of megabytes is not
// copied again at every doubling: about 24 characters a number.
std::size_t TextEstimate(const TMesh& mesh) {
  // About 80 bytes per element, the estimate the comment above describes.
  return 80 * (mesh.Vertices.size() + mesh.Normals.size() + mesh.TexCoords.size() + mesh.Triangles.size());
}

}  // namespace

std::string ObjBytes(const TMesh& mesh) {
  std::string out;
  out.reserve(TextEstimate(mesh));
  out += "# vantora-render mesh: ";
  AppendNumber(out, static_cast<long long>(mesh.Vertices.size()));
  out += " vertices, ";
  AppendNumber(out, static_cast<long long>(mesh.Triangles.size()));
  out += " triangles; texture coordinates are (r, s)\n";
  for (const TPoint3D& p : mesh.Vertices) {
    out += "v ";
    AppendPoint(out, p);
    out += '\n';
  }
  for (const TTexCoord& t : mesh.TexCoords) AppendLine(out, "vt", t.R, t.S);
  for (const TPoint3D& n : mesh.Normals) {
    out += "vn ";
    AppendPoint(out, n);
    out += '\n';
  }
  for (const auto& triangle : mesh.Triangles) {
    out += 'f';
    for (const TMeshCorner& corner : triangle) {
      out += ' ';
      // The vertex index also serves as the normal index, since normals come one per vertex. The +
      // 1LL both counts from 1 and picks the long long overload.
      AppendNumber(out, corner.Vertex + 1LL);
      out += '/';
      AppendNumber(out, corner.TexCoord + 1LL);
      out += '/';
      AppendNumber(out, corner.Vertex + 1LL);
    }
    out += '\n';
  }
  return out;
}

std::string StlBytes(const TMesh& mesh) {
  std::string out = "binary STL written by vantora-render";
  // The header must not begin with "solid", which would mark a text file.
  out.resize(80, ' ');
  AppendLittleEndian(out, static_cast<std::uint32_t>(mesh.Triangles.size()), 4);
  // Each triangle takes 50 bytes: 12 floats (normal, then three corners) plus the two-byte
  // attribute.
  out.reserve(out.size() + 50 * mesh.Triangles.size());
  for (const auto& triangle : mesh.Triangles) {
    const TPoint3D a = mesh.Vertices[static_cast<std::size_t>(triangle[0].Vertex)];
    const TPoint3D b = mesh.Vertices[static_cast<std::size_t>(triangle[1].Vertex)];
    const TPoint3D c = mesh.Vertices[static_cast<std::size_t>(triangle[2].Vertex)];
    // The normal is computed from the corners rather than taken from mesh.Normals.
    const TPoint3D n = TriangleNormal(a, b, c);
    for (const TPoint3D p : {n, a, b, c}) {
      AppendFloat(out, p.x);
      AppendFloat(out, p.y);
      AppendFloat(out, p.z);
    }
    AppendLittleEndian(out, 0, 2);
  }
  return out;
}

std::string PlyBytes(const TMesh& mesh) {
  std::string out;
  out.reserve(TextEstimate(mesh));
  out += "ply\nformat ascii 1.0\ncomment written by vantora-render\nelement vertex ";
  AppendNumber(out, static_cast<long long>(mesh.Vertices.size()));
  out +=
      "\nproperty double x\nproperty double y\nproperty double z\n"
      "property double nx\nproperty double ny\nproperty double nz\nelement face ";
  AppendNumber(out, static_cast<long long>(mesh.Triangles.size()));
  out += "\nproperty list uchar int vertex_indices\nend_header\n";
  for (std::size_t i = 0; i < mesh.Vertices.size(); ++i) {
    AppendPoint(out, mesh.Vertices[i]);
    out += ' ';
    // Normals[i] pairs with Vertices[i], so Normals must be at least as long as Vertices.
    AppendPoint(out, mesh.Normals[i]);
    out += '\n';
  }
  for (const auto& triangle : mesh.Triangles) {
    out += '3';
    for (const TMeshCorner& corner : triangle) {
      out += ' ';
      AppendNumber(out, static_cast<long long>(corner.Vertex));
    }
    out += '\n';
  }
  return out;
}

std::string MeshRangeProblem(const TMesh& mesh, TMeshFormat format) {
  const double largest =
      format == TMeshFormat::Stl ? double{std::numeric_limits<float>::max()} : std::numeric_limits<double>::max();
  for (const TPoint3D& v : mesh.Vertices)
    if (!(std::fabs(v.x) <= largest && std::fabs(v.y) <= largest && std::fabs(v.z) <= largest))
      return format == TMeshFormat::Stl ? "a vertex lies beyond the range of the 32-bit numbers of STL"
                                        : "a vertex lies beyond the range of numbers";
  // An empty string means the mesh can be written.
  return {};
}

std::string MeshBytes(const TMesh& mesh, TMeshFormat format) {
  switch (format) {
  case TMeshFormat::Obj: return ObjBytes(mesh);
  case TMeshFormat::Stl: return StlBytes(mesh);
  case TMeshFormat::Ply: return PlyBytes(mesh);
  case TMeshFormat::None: break;
  }
  // None yields no bytes.
  return {};
}
