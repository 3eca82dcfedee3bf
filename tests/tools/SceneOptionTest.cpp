// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "TestFolder.h"
#include "ToolRun.h"

namespace {

// The default scene as a scene file spells it out.
constexpr const char* DefaultScene = "[view]\n"
                                     "alfa = 30\n"
                                     "beta = 25\n"
                                     "dist = 15\n"
                                     "x1 = -7\n"
                                     "x2 = 7\n"
                                     "y1 = -6.5\n"
                                     "y2 = 7.5\n"
                                     "\n"
                                     "[[surface]]\n"
                                     "rx = \"sin(r)*(4+2*cos(s))\"\n"
                                     "ry = \"cos(r)*(4+2*cos(s))\"\n"
                                     "rz = \"2*sin(s)\"\n"
                                     "r1 = 0\n"
                                     "r2 = 6.28\n"
                                     "s1 = 3.14\n"
                                     "s2 = 6.28\n"
                                     "segm-r = 40\n"
                                     "segm-s = 20\n"
                                     "front = \"#ffbc70\"\n"
                                     "back = \"#8febff\"\n";

// The fixture writes every input and picture inside Folder, which TTestFolder provides.
class TSceneOption : public TTestFolder {
protected:
  // Writes the bytes unchanged in binary mode, replacing any earlier file, and returns the path as
  // the tool takes it.
  std::string Written(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = Folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // A file that cannot be opened reads as an empty string, because the iterator range over the
  // failed stream is empty.
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // The picture of a run with `arguments`, which must succeed.
  std::string Picture(std::vector<std::string> arguments) {
    // Numbers every picture so that no two runs in one test share a file; gtest builds a new
    // fixture for each test, so the count starts again from 0.
    const std::string out = (Folder / ("picture_" + std::to_string(++Pictures) + ".png")).string();
    arguments.insert(arguments.end(), {"--out", out});
    const TToolRun run = RunTool(arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    return Read(out);
  }

  int Pictures = 0;
};

// Three spellings must give identical bytes: no scene at all, every default written out, and a
// bare surface whose missing keys all take their defaults.
TEST_F(TSceneOption, TheDefaultSceneGivesTheDefaultPictureByteForByte) {
  const std::string spelt = Written("defaults.toml", DefaultScene);
  const std::string bare = Written("bare.toml", "[[surface]]\n");
  for (const char* method : {"sort", "layers"}) {
    SCOPED_TRACE(method);
    const std::string plain = Picture({"--method", method});
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(Picture({"--method", method, "--scene", spelt}), plain);
    // The scene stands both before and after --method, since option order must not matter.
    EXPECT_EQ(Picture({"--scene", bare, "--method", method}), plain);
  }
}

TEST_F(TSceneOption, OptionsBesideASceneChangeItsFieldsWhereverTheyStand) {
  // beta and segm-r appear here as a quoted string and a number, and the tool accepts either form.
  const std::string scene = Written("scene.toml", "[view]\nalfa = 50\nbeta = \"10\"\n"
                                                  "[[surface]]\nsegm-r = 10\nrz = \"sin(s)\"\ncolour = \"r*s\"\n");
  const std::string asScene = Picture({"--scene", scene});
  EXPECT_EQ(asScene, Picture({"--alfa", "50", "--beta", "10", "--segm-r", "10", "--rz", "sin(s)", "--colour", "r*s"}));
  // The --alfa before --scene still overrides the scene's alfa 50, and the --segm-r=30 after it
  // overrides 10; the rest keeps the scene's values.
  const std::string changed =
      Picture({"--alfa", "40", "--scene", scene, "--segm-r=30", "--colour", "s"});
  EXPECT_NE(changed, asScene);
  EXPECT_EQ(changed, Picture({"--alfa", "40", "--beta", "10", "--segm-r", "30", "--rz", "sin(s)", "--colour", "s"}));
}

// A null Toml means the file is never created, so the tool meets a missing file.
struct TBadScene {
  const char* Name;
  const char* Toml;  // none: the file is not there
  const char* Problem;
};

TEST_F(TSceneOption, ABadSceneFileEndsTheToolWithItsMessageAndWritesNothing) {
  const TBadScene cases[] = {
      {"unknown.toml", "[[surface]]\n\nsegm_r = 40\n", ":3: unknown key \"segm_r\" in [[surface]] 1"},
      {"syntax.toml", "[view]\nalfa = \n[[surface]]\n",
       ":2: error while parsing key-value pair: expected value, saw '\\n'"},
      {"empty.toml", "", ": no [[surface]]: a scene has one surface or more"},
      {"colour.toml", "[[surface]]\nfront = \"orange\"\n",
       ":2: \"front\" in [[surface]] 1 must be a colour \"#rrggbb\", not \"orange\""},
      {"missing.toml", nullptr, ": cannot read: "},
  };
  // Both files are filled in advance, so any write by a refused run would change them.
  const std::string out = Written("old.png", "old picture");
  const std::string saved = Written("old.toml", "old scene");
  for (const TBadScene& bad : cases) {
    SCOPED_TRACE(bad.Name);
    const std::string path = bad.Toml != nullptr ? Written(bad.Name, bad.Toml) : (Folder / bad.Name).string();
    const TToolRun run = RunTool({"--scene", path, "--out", out, "--save-scene", saved});
    EXPECT_EQ(run.ExitCode, 2);
    // The system's reason follows where the file cannot be read.
    const std::string reason = bad.Toml == nullptr ? std::string(std::strerror(ENOENT)) : std::string();
    // The system's reason follows only for the missing file; all the other messages end where
    // Problem ends.
    EXPECT_EQ(run.Err, "vantora-render: " + path + bad.Problem + reason + "\n");
    EXPECT_EQ(Read(out), "old picture");
    EXPECT_EQ(Read(saved), "old scene");
  }
}

// Two planes that cross, in colours of their own.
constexpr const char* CrossingPlanes = "[view]\nalfa = 50\n"
                                       "[[surface]]\nrx = \"r\"\nry = \"s\"\nrz = \"0\"\n"
                                       "r1 = -3\nr2 = 3\ns1 = -3\ns2 = 3\nsegm-r = 6\nsegm-s = 6\n"
                                       "front = \"#ff0000\"\nback = \"#800000\"\n"
                                       "[[surface]]\nrx = \"r\"\nry = \"s\"\nrz = \"r\"\n"
                                       "r1 = -3\nr2 = 3\ns1 = -3\ns2 = 3\nsegm-r = 6\nsegm-s = 6\n"
                                       "colour = \"s\"\n";

// A scene of several surfaces paints them all, by every method, and the
// view's options beside it change its view; it is saved with all its
// surfaces, and the saved scene paints the same picture.
TEST_F(TSceneOption, ASceneOfSeveralSurfacesPaintsThemAllAndTakesViewOptions) {
  const std::string scene = Written("planes.toml", CrossingPlanes);
  const std::string planes = CrossingPlanes;
  // Cutting at the last "[[surface]]" keeps the view and the first plane only, so two surfaces
  // must paint differently from one.
  const std::string first = Written("first.toml", planes.substr(0, planes.rfind("[[surface]]")));
  for (const char* method : {"sort", "layers", "depth"}) {
    SCOPED_TRACE(method);
    const std::string both = Picture({"--scene", scene, "--method", method});
    EXPECT_NE(both, Picture({"--scene", first, "--method", method}));
    const std::string turned = Picture({"--scene", scene, "--method", method, "--alfa", "40"});
    EXPECT_NE(turned, both);
    std::string at40 = CrossingPlanes;
    // "alfa = 50" is 9 characters, so the replacement changes only the angle; a scene at 40 must
    // equal the scene at 50 with --alfa 40 beside it.
    at40.replace(at40.find("alfa = 50"), 9, "alfa = 40");
    EXPECT_EQ(Picture({"--scene", Written("at40.toml", at40), "--method", method}), turned);
  }
  const std::string saved = (Folder / "saved.toml").string();
  // The saved scene must keep both surfaces, their colours and the first plane's formula colour,
  // and paint the same lines picture as the scene it came from.
  const std::string picture = Picture({"--scene", scene, "--style", "lines", "--save-scene", saved});
  EXPECT_EQ(Picture({"--scene", saved, "--style", "lines"}), picture);
  const std::string toml = Read(saved);
  EXPECT_NE(toml.find("front = \"#ff0000\""), std::string::npos) << toml;
  EXPECT_NE(toml.find("colour = \"s\""), std::string::npos) << toml;
}

// What changes or takes one surface has no one surface in a scene of
// several: the tool refuses it before any work.
TEST_F(TSceneOption, ASceneOfSeveralSurfacesRefusesTheOptionsOfOneSurface) {
  const std::string scene = Written("planes.toml", CrossingPlanes);
  const std::string out = Written("old.png", "old picture");
  // Every option that changes or writes a single surface is refused with exit code 2 once the
  // scene holds two surfaces, and the old picture stays.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--segm-r", "10"}, "2 surfaces: --segm-r changes the surface of a scene of one surface only"},
      {{"--rz", "s"}, "2 surfaces: --rz changes the surface of a scene of one surface only"},
      {{"--colour", "r"}, "2 surfaces: --colour changes the surface of a scene of one surface only"},
      {{"--mesh", (Folder / "m.obj").string()}, "2 surfaces: --mesh writes a scene of one surface only"},
  };
  for (const auto& [options, problem] : cases) {
    SCOPED_TRACE(problem);
    std::vector<std::string> arguments = {"--scene", scene, "--out", out};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const TToolRun run = RunTool(arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "vantora-render: " + scene + ": " + problem + "\n");
    EXPECT_EQ(Read(out), "old picture");
  }
}

TEST_F(TSceneOption, SaveSceneWritesTheSceneTheRunPaintedWhichPaintsTheSamePicture) {
  const std::string saved = (Folder / "saved.toml").string();
  const std::vector<std::string> options = {"--alfa", "40", "--rz", "s/2", "--segm-r", "1e1", "--colour", "r"};
  std::vector<std::string> saving = options;
  saving.insert(saving.end(), {"--save-scene", saved});
  const std::string picture = Picture(saving);
  // The expected file is the default scene with each option spliced in. The lengths 9, 10 and 11
  // are those of the replaced texts. segm-r is saved as the string "1e1" exactly as it was typed,
  // and a length of 0 inserts the colour line just before front.
  std::string expected = DefaultScene;
  expected.replace(expected.find("alfa = 30"), 9, "alfa = 40");
  expected.replace(expected.find("\"2*sin(s)\""), 10, "\"s/2\"");
  expected.replace(expected.find("segm-r = 40"), 11, "segm-r = \"1e1\"");
  expected.replace(expected.find("front"), 0, "colour = \"r\"\n");
  EXPECT_EQ(Read(saved), expected);
  EXPECT_EQ(Picture({"--scene", saved}), picture);

  // A scene with an option beside it is saved with the option's value.
  const std::string again = (Folder / "again.toml").string();
  // The second save starts from the saved scene and changes only alfa, so the same expected text
  // with 45 must come out.
  Picture({"--scene", saved, "--alfa", "45", "--save-scene", again});
  expected.replace(expected.find("alfa = 40"), 9, "alfa = 45");
  EXPECT_EQ(Read(again), expected);
}

TEST_F(TSceneOption, SaveSceneLeavesTheOldFileWhenTheRunFails) {
  const std::string saved = Written("saved.toml", "old scene");
  // The formula fails, so the run exits with 1, says the scene file was not written, and leaves it
  // untouched.
  const TToolRun run = RunTool({"--rx", "sin(", "--save-scene", saved});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "Chybny vyraz\nin x(r,s) = sin(\nvantora-render: " + saved + " not written\n");
  EXPECT_EQ(Read(saved), "old scene");
}

TEST_F(TSceneOption, AMeshAloneSavesItsSceneOnlyWhenTheMeshIsWritten) {
  const std::string saved = (Folder / "saved.toml").string();
  // A run that only writes a mesh still saves its scene once the mesh is written.
  const TToolRun run = RunTool({"--mesh", (Folder / "m.obj").string(), "--rz", "s", "--save-scene", saved});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(Read(saved).find("\nrz = \"s\"\n"), std::string::npos) << Read(saved);

  const std::string unsaved = (Folder / "unsaved.toml").string();
  // The mesh's folder does not exist, so the mesh write fails and the scene file must not appear
  // at all.
  const TToolRun failed = RunTool({"--mesh", (Folder / "none" / "m.obj").string(), "--save-scene", unsaved});
  EXPECT_EQ(failed.ExitCode, 1);
  EXPECT_TRUE(failed.Err.ends_with("vantora-render: " + unsaved + " not written\n")) << failed.Err;
  EXPECT_FALSE(std::filesystem::exists(unsaved));
}

TEST_F(TSceneOption, SaveSceneRefusesWhatNoSceneFileHoldsBeforeAnyWork) {
  ExpectRefused({{"--save-scene", "scene.png"}, "--save-scene must name a .toml file, not scene.png"});
  ExpectRefused({{"--save-scene"}, "option --save-scene needs a value"});
  ExpectRefused({{"--scene", ""}, "option --scene needs a file name, not an empty value"});
  const std::string saved = (Folder / "saved.toml").string();
  // The byte 0xFF makes rx invalid UTF-8, which no TOML file can hold, so the run is refused with
  // exit code 2 before anything is written.
  const TToolRun run = RunTool({"--rx", "r\xff", "--save-scene", saved});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err, "vantora-render: " + saved +
                         ": the text of \"rx\" in [[surface]] 1 is not UTF-8, which no TOML file holds\n");
  EXPECT_FALSE(std::filesystem::exists(saved));
}

}  // namespace
