// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../MeshTopology.h"
#include "graphics/Point3D.h"
#include "ToolRun.h"
#include "tools/RenderTool.h"

// The mesh files vantora-render writes, read back by parsers of their own
// and checked against the surface, computed here independently.

namespace {

// Each parser fills only the fields its format has. OBJ fills all five; PLY fills vertices,
// per-vertex normals and triangles. STL fills vertices welded by position, one normal per
// triangle, and triangles.
struct TParsedMesh {
  std::vector<TPoint3D> Vertices;
  std::vector<TPoint3D> Normals;  // one per vertex, or (STL) one per triangle
  std::vector<std::array<double, 2>> TexCoords;
  std::vector<TIndexTriangle> Triangles;
  std::vector<TIndexTriangle> TexTriangles;  // OBJ only
};

// The whole text must parse. Otherwise a failure is recorded, and the value read so far, or 0, is
// returned.
double Number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "not a number: " << text;
  return value;
}

int Integer(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "not an integer: " << text;
  return value;
}

// Splits on a single separator. Two separators in a row give an empty field, and so does a leading
// one. A trailing separator adds no empty field, because getline stops at the end. An empty line
// gives no fields at all.
std::vector<std::string> Fields(const std::string& line, char separator = ' ') {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream stream(line);
  while (std::getline(stream, field, separator)) fields.push_back(field);
  return fields;
}

TParsedMesh ParseObj(const std::string& bytes) {
  TParsedMesh mesh;
  std::istringstream stream(bytes);
  for (std::string line; std::getline(stream, line);) {
    // Empty lines are skipped here because f[0] below needs at least one field.
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line);
    // Only these exact forms are accepted; any other line is recorded as a failure.
    if (f[0] == "v" && f.size() == 4) {
      mesh.Vertices.push_back({Number(f[1]), Number(f[2]), Number(f[3])});
    } else if (f[0] == "vn" && f.size() == 4) {
      mesh.Normals.push_back({Number(f[1]), Number(f[2]), Number(f[3])});
    } else if (f[0] == "vt" && f.size() == 3) {
      mesh.TexCoords.push_back({Number(f[1]), Number(f[2])});
    } else if (f[0] == "f" && f.size() == 4) {
      TIndexTriangle vertices{};
      TIndexTriangle tex{};
      for (int k = 0; k < 3; ++k) {
        // Each corner must be v/vt/vn with 1-based indices, which are stored 0-based.
        const std::vector<std::string> indices = Fields(f[static_cast<std::size_t>(k + 1)], '/');
        EXPECT_EQ(indices.size(), 3u) << line;
        // A malformed corner is left at index 0 after the failure is recorded.
        if (indices.size() != 3) continue;
        vertices[static_cast<std::size_t>(k)] = Integer(indices[0]) - 1;
        tex[static_cast<std::size_t>(k)] = Integer(indices[1]) - 1;
        EXPECT_EQ(indices[2], indices[0]) << "the normal is the vertex's own";
      }
      mesh.Triangles.push_back(vertices);
      mesh.TexTriangles.push_back(tex);
    } else {
      ADD_FAILURE() << "unexpected OBJ line: " << line;
    }
  }
  return mesh;
}

TParsedMesh ParsePly(const std::string& bytes) {
  TParsedMesh mesh;
  std::istringstream stream(bytes);
  std::vector<std::string> header;
  // The end_header line is consumed but not stored, so the header holds exactly the lines before
  // it.
  for (std::string line; std::getline(stream, line) && line != "end_header";) header.push_back(line);
  const std::vector<std::string> expected = {
      "ply", "format ascii 1.0", "comment written by vantora-render", "element vertex @",
      "property double x", "property double y", "property double z", "property double nx",
      "property double ny", "property double nz", "element face @", "property list uchar int vertex_indices"};
  EXPECT_EQ(header.size(), expected.size());
  std::size_t vertices = 0;
  std::size_t faces = 0;
  for (std::size_t i = 0; i < header.size() && i < expected.size(); ++i) {
    const std::string& want = expected[i];
    // An @ marks where a count follows the fixed text. Entry 3 gives the vertex count and the
    // other marked entry, 10, the face count.
    if (want.back() == '@') {
      EXPECT_EQ(header[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1));
      // A line shorter than the fixed text has no count to read, and the counts stay 0.
      if (header[i].size() >= want.size())
        (i == 3 ? vertices : faces) = static_cast<std::size_t>(Integer(header[i].substr(want.size() - 1)));
    } else {
      EXPECT_EQ(header[i], want);
    }
  }
  std::string line;
  // Each vertex line holds x y z nx ny nz.
  for (std::size_t i = 0; i < vertices && std::getline(stream, line); ++i) {
    const std::vector<std::string> f = Fields(line);
    EXPECT_EQ(f.size(), 6u) << line;
    if (f.size() != 6) continue;
    mesh.Vertices.push_back({Number(f[0]), Number(f[1]), Number(f[2])});
    mesh.Normals.push_back({Number(f[3]), Number(f[4]), Number(f[5])});
  }
  // Each face line is a count, which must be 3, followed by three 0-based vertex indices.
  for (std::size_t i = 0; i < faces && std::getline(stream, line); ++i) {
    const std::vector<std::string> f = Fields(line);
    EXPECT_EQ(f.size(), 4u) << line;
    if (f.size() != 4) continue;
    EXPECT_EQ(f[0], "3");
    mesh.Triangles.push_back({Integer(f[1]), Integer(f[2]), Integer(f[3])});
  }
  EXPECT_EQ(mesh.Vertices.size(), vertices);
  EXPECT_EQ(mesh.Triangles.size(), faces);
  // Anything left after the counted faces is a failure.
  EXPECT_FALSE(std::getline(stream, line)) << "bytes after the last face";
  return mesh;
}

// Reads four bytes little-endian: byte at + 3 is shifted in first and ends up most significant.
// For example, the bytes 01 00 00 00 give 1.
std::uint32_t Word(const std::string& bytes, std::size_t at) {
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return word;
}

// Reinterprets the little-endian word's bits as a float and widens it to double.
double Float(const std::string& bytes, std::size_t at) {
  const std::uint32_t word = Word(bytes, at);
  float value = 0;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

// Binary STL names each triangle's corners by position: corners at the same
// position are the same vertex.
TParsedMesh ParseStl(const std::string& bytes) {
  TParsedMesh mesh;
  // A binary STL has an 80-byte header followed by a 4-byte triangle count.
  EXPECT_GE(bytes.size(), 84u);
  if (bytes.size() < 84) return mesh;
  // A binary file whose header begins with "solid" could be read as text STL, so it must not begin
  // that way.
  EXPECT_NE(bytes.substr(0, 5), "solid") << "a binary STL must not look like a text one";
  const std::uint32_t count = Word(bytes, 80);
  // Each triangle takes 50 bytes: 12 for the normal, 36 for three corners and 2 attribute bytes.
  EXPECT_EQ(bytes.size(), 84 + 50 * std::size_t{count});
  // Maps each exact corner position to a vertex number, numbering positions in order of first
  // appearance.
  std::map<std::tuple<double, double, double>, int> index;
  // The loop stops at the end of the bytes even if the count promises more triangles.
  for (std::size_t t = 0; t < count && 84 + 50 * (t + 1) <= bytes.size(); ++t) {
    const std::size_t at = 84 + 50 * t;
    mesh.Normals.push_back({Float(bytes, at), Float(bytes, at + 4), Float(bytes, at + 8)});
    TIndexTriangle triangle{};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t corner = at + 12 + 12 * k;
      const TPoint3D p{Float(bytes, corner), Float(bytes, corner + 4), Float(bytes, corner + 8)};
      // try_emplace keeps the first number given to a position, so later corners at the same place
      // reuse it.
      const auto [slot, added] = index.try_emplace({p.x, p.y, p.z}, static_cast<int>(mesh.Vertices.size()));
      if (added) mesh.Vertices.push_back(p);
      triangle[k] = slot->second;
    }
    // The two attribute bytes of each triangle must be zero.
    EXPECT_EQ(bytes[at + 48], 0);
    EXPECT_EQ(bytes[at + 49], 0);
    mesh.Triangles.push_back(triangle);
  }
  return mesh;
}

struct TFormat {
  const char* Extension;
  TParsedMesh (*Parse)(const std::string&);
};

// The tests below pick formats by position: 0 is OBJ, 1 is PLY and 2 is STL.
const TFormat Formats[] = {
    {"obj", ParseObj},
    {"ply", ParsePly},
    {"stl", ParseStl},
};

// A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes the mesh with the tool and reads it back; what the tool told of
// the mesh after "vantora-render: FILE: " goes to `told`.
TParsedMesh WriteAndParse(const TFormat& format, const std::string& name, std::vector<std::string> arguments,
                          std::string* told = nullptr) {
  const std::string path =
      TemporaryPath("mesh_" + name + "." + format.Extension).string();
  // Removing the old file first means a file left by an earlier run cannot pass for this run's
  // output.
  std::filesystem::remove(path);
  arguments.insert(arguments.end(), {"--mesh", path});
  const TToolRun run = RunTool(arguments);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  const std::string start = "vantora-render: " + path + ": ";
  // Standard error must be exactly one line, the mesh report, ending in its only newline.
  EXPECT_TRUE(run.Err.starts_with(start) && run.Err.ends_with("\n") &&
              run.Err.find('\n') == run.Err.size() - 1)
      << "one line telling what the mesh is: " << run.Err;
  // `told` gets that line without the prefix and the newline.
  if (told != nullptr && run.Err.size() > start.size())
    *told = run.Err.substr(start.size(), run.Err.size() - start.size() - 1);
  return format.Parse(ReadBytes(path));
}

double Length(TPoint3D v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(MeshFiles, TheDefaultRunsGridWithTwoTrianglesPerCellInTheRunsSplit) {
  // The default torus part, computed here with the C library: r and s as
  // the walk adds them up.
  std::vector<TPoint3D> surface;
  std::vector<std::array<double, 2>> parameters;
  double r = 0;
  // 41 values of r and 21 of s. The points are stored r by r, so grid point (i, j) sits at index
  // 21 i + j.
  for (int i = 0; i <= 40; ++i, r += (6.28 - 0) / 40) {
    double s = 3.14;
    for (int j = 0; j <= 20; ++j, s += (6.28 - 3.14) / 20) {
      surface.push_back({std::sin(r) * (4 + 2 * std::cos(s)), std::cos(r) * (4 + 2 * std::cos(s)), 2 * std::sin(s)});
      parameters.push_back({r, s});
    }
  }
  for (const TFormat& format : Formats) {
    SCOPED_TRACE(format.Extension);
    std::string told;
    const TParsedMesh mesh = WriteAndParse(format, "default", {}, &told);
    // The boundary has 2 x (40 + 20) = 120 edges, and the grid gives 2 x 40 x 20 = 1,600
    // triangles.
    EXPECT_EQ(told, "open: 120 boundary edges, 1,600 triangles");
    ASSERT_EQ(mesh.Vertices.size(), 41u * 21);
    ASSERT_EQ(mesh.Triangles.size(), 2u * 40 * 20);
    // STL stores positions as 32-bit floats, so its vertices are checked only through the
    // positions compared at 1e-5 below.
    if (format.Parse != ParseStl) {
      for (std::size_t i = 0; i < surface.size(); ++i) {
        EXPECT_NEAR(mesh.Vertices[i].x, surface[i].x, 1e-12) << i;
        EXPECT_NEAR(mesh.Vertices[i].y, surface[i].y, 1e-12) << i;
        EXPECT_NEAR(mesh.Vertices[i].z, surface[i].z, 1e-12) << i;
      }
    }
    // Cell (row i, column j) from grid point c0 = 21 i + j: the triangles
    // (c0, c0 + 1, c0 + 22) and (c0 + 22, c0 + 21, c0).
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < 20; ++j) {
        const int c0 = 21 * i + j;
        // Cell (i, j) owns triangles 2 (20 i + j) and the next one. For cell (1, 2): c0 = 23, t =
        // 44, and the triangles are (23, 24, 45) and (45, 44, 23).
        const std::size_t t = static_cast<std::size_t>(2 * (20 * i + j));
        const TIndexTriangle first = mesh.Triangles[t];
        const TIndexTriangle second = mesh.Triangles[t + 1];
        // STL numbers the vertices by first use, so compare positions.
        const auto at = [&](int v) { return mesh.Vertices[static_cast<std::size_t>(v)]; };
        const int expected[6] = {c0, c0 + 1, c0 + 22, c0 + 22, c0 + 21, c0};
        const int written[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
        for (int k = 0; k < 6; ++k) {
          const TPoint3D want = surface[static_cast<std::size_t>(expected[k])];
          const TPoint3D got = at(written[k]);
          EXPECT_NEAR(got.x, want.x, 1e-5) << "cell " << i << ", " << j << " corner " << k;
          EXPECT_NEAR(got.y, want.y, 1e-5) << "cell " << i << ", " << j << " corner " << k;
          EXPECT_NEAR(got.z, want.z, 1e-5) << "cell " << i << ", " << j << " corner " << k;
        }
      }
    }
    // Every normal in every format must be of unit length.
    for (const TPoint3D& n : mesh.Normals) EXPECT_NEAR(Length(n), 1.0, 1e-6);
    if (format.Parse == ParseObj) {
      ASSERT_EQ(mesh.TexCoords.size(), 41u * 21);
      for (std::size_t i = 0; i < parameters.size(); ++i) {
        EXPECT_NEAR(mesh.TexCoords[i][0], parameters[i][0], 1e-12);
        EXPECT_NEAR(mesh.TexCoords[i][1], parameters[i][1], 1e-12);
      }
      EXPECT_EQ(mesh.TexTriangles, mesh.Triangles) << "nothing welded: each vertex has its own (r, s)";
    }
    // An open grid leaves its 120 rim edges used by a single triangle each.
    EXPECT_EQ(OpenEdges(mesh.Triangles), 2 * (40 + 20));
  }
}

// 84 + 50 x 1,600 = 80,084 bytes.
TEST(MeshFiles, BinaryStlHas84BytesAnd50PerTriangle) {
  const std::string path = TemporaryPath("mesh_size.stl").string();
  const TToolRun run = RunTool({"--mesh", path});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(std::filesystem::file_size(path), 84u + 50u * 1600);
}

// r and s both run a full turn, so the last row and column of the grid fall on the first. Welding
// joins them.
const std::vector<std::string> FullTorus = {"--rx", "(4+2*cos(s))*sin(r)", "--ry", "(4+2*cos(s))*cos(r)",
                                            "--rz", "2*sin(s)", "--r1", "0", "--r2", "6.2831853072",
                                            "--s1", "0", "--s2", "6.2831853072", "--segm-r", "48",
                                            "--segm-s", "24"};

TEST(MeshFiles, AFullTorusIsClosedAfterWelding) {
  for (const TFormat& format : Formats) {
    SCOPED_TRACE(format.Extension);
    const TParsedMesh mesh = WriteAndParse(format, "torus", FullTorus);
    // Welding turns the 49 x 25 grid points into 48 x 24 distinct vertices.
    EXPECT_EQ(mesh.Vertices.size(), 48u * 24);
    EXPECT_EQ(mesh.Triangles.size(), 2u * 48 * 24);
    EXPECT_EQ(OpenEdges(mesh.Triangles), 0);
    if (format.Parse == ParseObj) {
      // Welded vertices keep the (r, s) of each side of the seam.
      EXPECT_EQ(mesh.TexCoords.size(), 49u * 25);
      EXPECT_NE(mesh.TexTriangles, mesh.Triangles);
    }
  }
}

TEST(MeshFiles, AThicknessMakesAnOpenSurfaceAClosedSolid) {
  std::vector<std::string> saddle = {"--rx", "r", "--ry", "s", "--rz", "(r*r-s*s)/4", "--r1", "-4", "--r2", "4",
                                     "--s1", "-4", "--s2", "4", "--segm-r", "20", "--segm-s", "20", "--thickness",
                                     "0.3"};
  for (const TFormat& format : Formats) {
    SCOPED_TRACE(format.Extension);
    const TParsedMesh mesh = WriteAndParse(format, "saddle", saddle);
    // Two sheets of 21 x 21 points, 2 x 20 x 20 triangles each, and walls
    // of two triangles along the 4 x 20 edges of the rim.
    EXPECT_EQ(mesh.Vertices.size(), 2u * 21 * 21);
    // 2 x 2 x 20 x 20 = 1,600 sheet triangles plus 2 x 4 x 20 = 160 wall triangles make 1,760.
    EXPECT_EQ(mesh.Triangles.size(), 2u * 2 * 20 * 20 + 2u * 4 * 20);
    EXPECT_EQ(OpenEdges(mesh.Triangles), 0);
  }
}

TEST(MeshFiles, BadMeshOptionsGiveTheUsageAndExitCode2) {
  const TBadOptions cases[] = {
      {{"--mesh", "surface.txt"}, "--mesh must name a .obj, .stl or .ply file, not surface.txt"},
      {{"--mesh", "obj"}, "--mesh must name a .obj, .stl or .ply file, not obj"},
      {{"--mesh"}, "option --mesh needs a value"},
      {{"--mesh", "a.stl", "--thickness", "0"}, "--thickness must be a number above 0 and at most 1e6, not 0"},
      {{"--mesh", "a.stl", "--thickness", "-1"}, "--thickness must be a number above 0 and at most 1e6, not -1"},
      {{"--mesh", "a.stl", "--thickness", "0,5"}, "--thickness must be a number above 0 and at most 1e6, not 0,5"},
      {{"--mesh", "a.stl", "--thickness", "1e400"}, "--thickness must be a number above 0 and at most 1e6, not 1e400"},
      {{"--thickness", "1"}, "--thickness needs --mesh"},
  };
  for (const TBadOptions& c : cases) ExpectRefused(c);
  const TToolRun help = RunTool({"--help"});
  // The help text must list both options at the start of a line, indented by two spaces.
  EXPECT_NE(help.Out.find("\n  --mesh FILE "), std::string::npos);
  EXPECT_NE(help.Out.find("\n  --thickness T "), std::string::npos);
}

TEST(MeshFiles, HolesWhereAFormulaFailsAreCountedAndTheRestIsWritten) {
  const std::string path = TemporaryPath("mesh_holes.obj").string();
  std::filesystem::remove(path);
  // r starts at 0 and steps by 0.157. sqrt(r-1) fails in rows 0 to 6, where r goes up to 0.942,
  // which is 7 x 21 = 147 points. The 34 rows left make 33 x 20 cells: 1,320 triangles and 2 x (33
  // + 20) = 106 boundary edges.
  const TToolRun run = RunTool({"--rz", "sqrt(r-1)", "--mesh", path});
  // A mesh alone paints nothing, so no run ends on the first failing point;
  // the mesh leaves out the 7 rows of r below 1, and says so.
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Err, "vantora-render: " + path +
                         ": open: 106 boundary edges, 1,320 triangles\nvantora-render: " + path +
                         " has holes at 147 grid points where a formula fails (Záporný argument odmocniny)\n");
  const TParsedMesh mesh = ParseObj(ReadBytes(path));
  EXPECT_EQ(mesh.Vertices.size(), 861u - 147);
  EXPECT_EQ(mesh.Triangles.size(), 2u * 33 * 20);
  // Every grid point keeps its (r, s), even where its vertex is left out.
  EXPECT_EQ(mesh.TexCoords.size(), 861u);
}

// A mesh alone is written without painting: the grid is evaluated once and
// no run stores its cells, so a grid beyond Sort's store of 200,001 cells
// (451 x 451 points here) makes its mesh.
TEST(MeshFiles, AMeshAloneIsWrittenWithoutPainting) {
  // 450 segments each way give 451 x 451 = 203,401 points and 2 x 450 x 450 = 405,000 triangles.
  // The boundary has 2 x (450 + 450) = 1,800 edges.
  const std::string path = TemporaryPath("mesh_alone.stl").string();
  std::filesystem::remove(path);
  const TToolRun run = RunTool({"--segm-r", "450", "--segm-s", "450", "--mesh", path, "--stats"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err, "vantora-render: " + path + ": open: 1,800 boundary edges, 405,000 triangles\n");
  EXPECT_TRUE(run.Out.starts_with("{\"method\":\"none\",\"completed\":true,\"grid_points\":203401,\"walks\":1,"
                                  "\"cells_painted\":0,\"slabs\":0,\"repaints\":0,"))
      << run.Out;
  EXPECT_EQ(std::filesystem::file_size(path), 84u + 50u * 2 * 450 * 450);
  // The large file is removed once it has been checked.
  std::filesystem::remove(path);
}

// The thickest solid the tool takes still has every corner finite.
TEST(MeshFiles, TheThickestSolidIsFinite) {
  // Writes STL, whose 32-bit floats are the narrowest of the three formats, at the largest
  // thickness the options accept.
  const TParsedMesh mesh =
      WriteAndParse(Formats[2], "thickest", {"--segm-r", "8", "--segm-s", "4", "--thickness", "1e6"});
  ASSERT_FALSE(mesh.Vertices.empty());
  for (const TPoint3D& v : mesh.Vertices)
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << v.x << " " << v.y << " " << v.z;
}

TEST(MeshFiles, NoMeshIsWrittenWhereTheRunCannotStartOrTheFileCannotBeWritten) {
  const std::string path = TemporaryPath("mesh_none.ply").string();
  std::filesystem::remove(path);
  // A formula that does not compile stops the run before any file is opened, and standard error
  // says the mesh was not written.
  const TToolRun bad = RunTool({"--ry", "cos(r", "--mesh", path});
  EXPECT_EQ(bad.ExitCode, 1);
  EXPECT_EQ(bad.Err, "Chybny vyraz\nin y(r,s) = cos(r\nvantora-render: " + path + " not written\n");
  EXPECT_FALSE(std::filesystem::exists(path));

  // The folder does not exist, so opening the file fails. The system's error text is echoed.
  const std::string missing = (TemporaryPath("no_such_folder") / "a.stl").string();
  const TToolRun unwritable = RunTool({"--mesh", missing});
  EXPECT_EQ(unwritable.ExitCode, 1);
  EXPECT_EQ(unwritable.Err, "vantora-render: cannot write " + missing + ": No such file or directory\n");
}

// The gallery's sphere, a torus, the figure-8 Klein bottle (an odd count of
// s segments keeps its grid off the line where its lobes cross), a Möbius
// strip and a plate.
const std::vector<std::string> Sphere = {"--rx", "5*sin(r)*cos(s)", "--ry", "5*cos(r)*cos(s)", "--rz", "5*sin(s)",
                                         "--r1", "0", "--r2", "6.2831853072", "--s1", "-1.5707963268", "--s2",
                                         "1.5707963268"};
const std::vector<std::string> Torus = {"--rx", "(4+2*cos(s))*sin(r)", "--ry", "(4+2*cos(s))*cos(r)", "--rz",
                                        "2*sin(s)", "--r1", "0", "--r2", "6.2831853072", "--s1", "0", "--s2",
                                        "6.2831853072"};
const std::vector<std::string> Klein = {
    "--rx", "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*cos(r)", "--ry", "(3+cos(r/2)*sin(s)-sin(r/2)*sin(2*s))*sin(r)",
    "--rz", "sin(r/2)*sin(s)+cos(r/2)*sin(2*s)", "--r1", "0", "--r2", "6.2831853072", "--s1", "0", "--s2",
    "6.2831853072"};
const std::vector<std::string> Moebius = {"--rx", "(4+s*cos(r/2))*cos(r)", "--ry", "(4+s*cos(r/2))*sin(r)", "--rz",
                                          "s*sin(r/2)", "--r1", "0", "--r2", "6.2831853072", "--s1", "-1.5", "--s2",
                                          "1.5"};
const std::vector<std::string> Plate = {"--rx", "r", "--ry", "s", "--rz", "0", "--r1", "-2", "--r2", "2",
                                        "--s1", "-1", "--s2", "1"};

// Surface and Format refer to the namespace-scope vectors and Formats above, which outlive the
// cases.
struct TShapeCase {
  const char* Name;
  const std::vector<std::string>& Surface;
  const char* SegmR;
  const char* SegmS;
  const char* Thickness;  // "" for the surface alone
  const TFormat& Format;
  // What the tool tells, and the volume the file's triangles enclose (0 where
  // they enclose none), within a share of it.
  const char* Told;
  double Volume;
  double VolumeShare;
};

constexpr double Pi = 3.14159265358979;
// A shell of the sphere's area times the thickness.
constexpr double SphereShell = 4 * Pi * 25 * 0.5;
// The plate's two sheets 0.25 apart and its walls: a box.
constexpr double PlateBox = 4 * 2 * 0.25;

// Exact volumes: sphere 4π·125/3 ≈ 523.6; solid torus 2π²·4·2² ≈ 315.8; torus shell area 4π²·8
// times 0.25 ≈ 79.0. The tool's figures, such as 517 or 307.9, fall within each case's share of
// these.
const TShapeCase ShapeCases[] = {
    {"sphere", Sphere, "36", "18", "", Formats[0], "closed, 1,224 triangles, volume 517", 4 * Pi * 125 / 3, 0.02},
    {"sphere", Sphere, "40", "20", "", Formats[2], "closed, 1,520 triangles, volume 518.2", 4 * Pi * 125 / 3, 0.02},
    {"sphere", Sphere, "64", "32", "", Formats[1], "closed, 3,968 triangles, volume 521.5", 4 * Pi * 125 / 3, 0.01},
    {"sphere", Sphere, "36", "18", "0.5", Formats[2], "closed, 2,448 triangles, volume 155.2", SphereShell, 0.02},
    {"sphere", Sphere, "48", "24", "0.5", Formats[0], "closed, 4,416 triangles, volume 156.1", SphereShell, 0.01},
    {"torus", Torus, "36", "18", "", Formats[1], "closed, 1,296 triangles, volume 307.9", 2 * Pi * Pi * 16, 0.03},
    {"torus", Torus, "40", "20", "0.25", Formats[2], "closed, 3,200 triangles, volume 77.35",
     4 * Pi * Pi * 8 * 0.25, 0.03},
    {"klein bottle", Klein, "36", "17", "", Formats[0], "closed, not orientable, 1,224 triangles", 0, 0},
    {"klein bottle", Klein, "64", "33", "", Formats[2], "closed, not orientable, 4,224 triangles", 0, 0},
    {"moebius strip", Moebius, "36", "4", "", Formats[1], "open: 72 boundary edges, not orientable, 288 triangles",
     0, 0},
    {"plate", Plate, "36", "18", "", Formats[0], "open: 108 boundary edges, 1,296 triangles", 0, 0},
    {"plate", Plate, "40", "20", "0.25", Formats[1], "closed, 3,440 triangles, volume 2", PlateBox, 1e-9},
};

TEST(MeshFiles, ClosedSurfacesGiveClosedFilesAndThicknessAManifoldSolidWhateverTheSegments) {
  for (const TShapeCase& c : ShapeCases) {
    std::vector<std::string> arguments = c.Surface;
    arguments.insert(arguments.end(), {"--segm-r", c.SegmR, "--segm-s", c.SegmS});
    // The first character is checked, so an empty string adds no --thickness.
    if (*c.Thickness != 0) arguments.insert(arguments.end(), {"--thickness", c.Thickness});
    SCOPED_TRACE(std::string(c.Name) + " " + c.SegmR + " x " + c.SegmS + " thickness " + c.Thickness + " " +
                 c.Format.Extension);
    std::string told;
    const TParsedMesh mesh = WriteAndParse(c.Format, "shape", arguments, &told);
    EXPECT_EQ(told, c.Told);
    const TTopology topology = Topology(mesh.Triangles);
    // Orientability is expected from the tool's own report: "not orientable" in the line means
    // one-sided.
    const bool oneSided = std::string(c.Told).find("not orientable") != std::string::npos;
    EXPECT_EQ(topology.Closed(), std::string(c.Told).starts_with("closed"));
    EXPECT_TRUE(topology.Manifold());
    EXPECT_EQ(topology.Orientable, !oneSided);
    if (!oneSided) {
      // On an orientable surface no shared edge may be walked in the same direction by both of its
      // triangles.
      EXPECT_EQ(topology.Opposed, 0);
    }
    if (c.Volume > 0) {
      EXPECT_NEAR(SignedVolume(mesh.Vertices, mesh.Triangles), c.Volume, c.Volume * c.VolumeShare);
    }
  }
}

TEST(MeshFiles, AOneSidedSurfaceWithAThicknessIsRefusedAndNothingWritten) {
  for (const std::vector<std::string>* surface : {&Klein, &Moebius}) {
    const std::string path = TemporaryPath("mesh_one_sided.stl").string();
    std::filesystem::remove(path);
    std::vector<std::string> arguments = *surface;
    // An odd 17 s segments is used for both surfaces, as the Klein bottle needs.
    arguments.insert(arguments.end(), {"--segm-r", "36", "--segm-s", "17", "--thickness", "0.1", "--mesh", path});
    const TToolRun run = RunTool(arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "vantora-render: " + path + " not written: the surface is one-sided (not orientable): " +
                           "a thickness makes no solid of it\n");
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST(MeshFiles, AVertexBeyondTheFormatsNumbersIsRefusedAndTheOldFileKept) {
  // A sphere of radius 1e39: its points hold in doubles, not in the 32-bit
  // floats of STL, which would turn them into infinities. (A thickness that
  // large is refused with the options.)
  const std::string path = TemporaryPath("mesh_thick.stl").string();
  {
    std::ofstream old(path, std::ios::binary);
    old << "old";
  }
  // 1 followed by 39 zeros is 10^39, above the largest finite 32-bit float, about 3.4 x 10^38.
  const std::string radius = "1" + std::string(39, '0');
  std::vector<std::string> arguments = Sphere;
  // Entries 1, 3 and 5 are the x, y and z formulas. Each starts with the radius 5, which is
  // replaced by the long radius.
  for (const std::size_t formula : {1u, 3u, 5u}) arguments[formula].replace(0, 1, radius);
  arguments.insert(arguments.end(), {"--segm-r", "48", "--segm-s", "24", "--mesh", path});
  const TToolRun run = RunTool(arguments);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "vantora-render: " + path +
                         " not written: a vertex lies beyond the range of the 32-bit numbers of STL\n");
  EXPECT_EQ(ReadBytes(path), "old");

  // A PLY file holds them, every one finite.
  std::string told;
  // The trailing "--mesh" and STL path are dropped, and WriteAndParse appends its own PLY path.
  arguments.resize(arguments.size() - 2);
  const TParsedMesh ply = WriteAndParse(Formats[1], "thick", arguments, &told);
  EXPECT_TRUE(told.starts_with("closed, 2,208 triangles, volume ")) << told;
  for (const TPoint3D& v : ply.Vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

}  // namespace
