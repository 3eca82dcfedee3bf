// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SceneFacts.h"
#include "render/SceneError.h"
#include "render/SceneFile.h"

namespace {

// The message a scene file is refused with; empty when it is read.
std::string Refusal(const std::string& toml) {
  // ReadScene is called for its throw alone: a TSceneError gives the message, prefixed with the
  // name passed here, and any other exception escapes to fail the test.
  try {
    ReadScene(toml, "scene.toml");
  } catch (const TSceneError& error) {
    return error.what();
  }
  return {};
}

// A scene file's text and the exact message it must be refused with.
struct TRefusedScene {
  const char* Toml;
  const char* Message;
};

TEST(ReadScene, RefusesAKeyOrValueItCannotTakeNamingTheLineAndTheKey) {
  // Messages give the name and line, then the key, its table and, for [[surface]], its number from
  // 1. A dotted key is reported by its first part; a key of the other table is said to belong
  // there; booleans, dates, inf, arrays and tables are refused as values; a colour must be six hex
  // digits after #, and an integer colour is shown in decimal. A file with no [[surface]] has no
  // line to name.
  const TRefusedScene cases[] = {
      {"[[surface]]\nrx = \"r\"\n\nsegm_r = 40\n", "scene.toml:4: unknown key \"segm_r\" in [[surface]] 1"},
      {"[view]\nangle = 3\n[[surface]]\n", "scene.toml:2: unknown key \"angle\" in [view]"},
      {"[view]\ncolour = \"r*s\"\n[[surface]]\n", "scene.toml:2: unknown key \"colour\" in [view]"},
      {"[view]\n--alfa = 3\n[[surface]]\n", "scene.toml:2: unknown key \"--alfa\" in [view]"},
      {"[[surface]]\nsegm.r = 40\n", "scene.toml:2: unknown key \"segm\" in [[surface]] 1"},
      {"[[surface]]\n[[surface]]\nalfa = 30\n", "scene.toml:3: \"alfa\" belongs in [view], not in [[surface]] 2"},
      {"[view]\nrx = \"r\"\n[[surface]]\n", "scene.toml:2: \"rx\" belongs in [[surface]], not in [view]"},
      {"[view]\nalfa = true\n[[surface]]\n",
       "scene.toml:2: \"alfa\" in [view] must be a number or a text, not a boolean"},
      {"[view]\nbeta = 2026-12-17\n[[surface]]\n",
       "scene.toml:2: \"beta\" in [view] must be a number or a text, not a date"},
      {"[[surface]]\nr2 = inf\n", "scene.toml:2: \"r2\" in [[surface]] 1 must be a number or a text, not inf"},
      {"[[surface]]\nrx = [\"r\"]\n", "scene.toml:2: \"rx\" in [[surface]] 1 must be a number or a text, not an array"},
      {"[[surface]]\nsegm-r = {n = 40}\n",
       "scene.toml:2: \"segm-r\" in [[surface]] 1 must be a number or a text, not a table"},
      {"[[surface]]\n[[surface]]\ncolour = false\n",
       "scene.toml:3: \"colour\" in [[surface]] 2 must be a number or a text, not a boolean"},
      {"[[surface]]\nfront = \"red\"\n", "scene.toml:2: \"front\" in [[surface]] 1 must be a colour \"#rrggbb\", not \"red\""},
      {"[[surface]]\nback = \"#ffbc7\"\n",
       "scene.toml:2: \"back\" in [[surface]] 1 must be a colour \"#rrggbb\", not \"#ffbc7\""},
      {"[[surface]]\nback = 0xffbc70\n",
       "scene.toml:2: \"back\" in [[surface]] 1 must be a colour \"#rrggbb\", not \"16759920\""},
      {"[[surface]]\nfront = true\n", "scene.toml:2: \"front\" in [[surface]] 1 must be a colour \"#rrggbb\", not a boolean"},
      // The first problem by its line, whatever the keys are called.
      {"[[surface]]\nfront = \"red\"\nzeta = 1\n",
       "scene.toml:2: \"front\" in [[surface]] 1 must be a colour \"#rrggbb\", not \"red\""},
      {"[[surface]]\nzeta = 1\nfront = \"red\"\n", "scene.toml:2: unknown key \"zeta\" in [[surface]] 1"},
      {"[[surface]]\nrx = \"r\"\n[view]\nzeta = 1\n", "scene.toml:4: unknown key \"zeta\" in [view]"},
      // The layout is checked before the keys.
      {"[[surface]]\nzeta = 1\n[surfaces]\n", "scene.toml:3: unknown key \"surfaces\" outside [view] and [[surface]]"},
      {"[view]\nalfa = 1\n", "scene.toml: no [[surface]]: a scene has one surface or more"},
  };
  for (const TRefusedScene& refused : cases) {
    SCOPED_TRACE(refused.Toml);
    EXPECT_EQ(Refusal(refused.Toml), refused.Message);
  }
}

// Every view key and every surface key takes a value unlike its default, so a key read into the
// wrong field shows as a differing fact; uppercase hex colours are accepted.
TEST(ReadScene, ReadsEveryKeyIntoItsField) {
  const TScene scene = ReadScene("[view]\n"
                                 "alfa = 31\n"
                                 "beta = 26\n"
                                 "dist = 16\n"
                                 "x1 = -8\n"
                                 "x2 = 8\n"
                                 "y1 = -6.25\n"
                                 "y2 = 7.75\n"
                                 "\n"
                                 "[[surface]]\n"
                                 "rx = \"sin(r)\"\n"
                                 "ry = \"cos(r)\"\n"
                                 "rz = \"s\"\n"
                                 "r1 = 0.5\n"
                                 "r2 = 6\n"
                                 "s1 = -1\n"
                                 "s2 = 1\n"
                                 "segm-r = 41\n"
                                 "segm-s = 21\n"
                                 "colour = \"r*s\"\n"
                                 "front = \"#FF0080\"\n"
                                 "back = \"#00ff7f\"\n",
                                 "scene.toml");
  const std::vector<std::string> expected = {
      "view --alfa: 31",          "view --beta: 26",           "view --dist: 16",          "view --x1: -8",
      "view --x2: 8",             "view --y1: -6.25",          "view --y2: 7.75",          "surface 1 --rx: sin(r)",
      "surface 1 --ry: cos(r)",   "surface 1 --rz: s",         "surface 1 --r1: 0.5",      "surface 1 --r2: 6",
      "surface 1 --s1: -1",       "surface 1 --s2: 1",         "surface 1 --segm-r: 41",   "surface 1 --segm-s: 21",
      "surface 1 colour: \"r*s\"", "surface 1 front: 255 0 128", "surface 1 back: 0 255 127",
  };
  EXPECT_EQ(SceneFacts(scene), expected);
}

// Keys left out take the defaults of a default TScene, and the surfaces keep their order in the
// file even with [view] written between them.
TEST(ReadScene, GivesAMissingKeyThePanelsDefault) {
  TScene defaults;
  defaults.Surfaces.resize(2);
  EXPECT_EQ(SceneFacts(ReadScene("[[surface]]\n[[surface]]\n", "scene.toml")), SceneFacts(defaults));
  defaults.View.Beta = "40";
  defaults.Surfaces[1].Texts.SegmS = "5";
  defaults.Surfaces[1].Facets.Back = {1, 2, 3};
  EXPECT_EQ(SceneFacts(ReadScene("[[surface]]\n[view]\nbeta = 40\n[[surface]]\nsegm-s = 5\nback = \"#010203\"\n",
                                 "scene.toml")),
            SceneFacts(defaults));
}

// Strings stay exactly as typed, spaces and an empty text included, for the panel to judge later;
// numbers become text, 40.0 losing its fraction and 6.2800001 keeping all its digits.
TEST(ReadScene, KeepsTextsAsTypedForThePanelsRules) {
  const TScene scene = ReadScene("[view]\ndist = \"1e3\"\nalfa = \"  7\"\nbeta = \"\"\n"
                                 "[[surface]]\nsegm-r = 40.0\nsegm-s = \"40.9\"\nr2 = 6.2800001\n",
                                 "scene.toml");
  EXPECT_EQ(scene.View.D, "1e3");
  EXPECT_EQ(scene.View.Alfa, "  7");
  EXPECT_EQ(scene.View.Beta, "");
  EXPECT_EQ(scene.Surfaces[0].Texts.SegmR, "40");
  EXPECT_EQ(scene.Surfaces[0].Texts.SegmS, "40.9");
  EXPECT_EQ(scene.Surfaces[0].Texts.R2, "6.2800001");
}

// The default scene writes [view], a blank line, then each surface; with no colour the colour key
// is left out, and facet colours come out as lowercase hex.
TEST(SceneToml, WritesTheDefaultSceneAsTheSampleFileReads) {
  TScene scene;
  scene.Surfaces.resize(1);
  EXPECT_EQ(SceneToml(scene, "scene.toml"),
            "[view]\n"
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
            "back = \"#8febff\"\n");
}

// Texts no panel would hold: quotes, backslash, control bytes, DEL, non-ASCII UTF-8, a # and a
// table header, and TOML's triple quotes; an empty colour must come back distinct from none.
// Comparing facts names any field the round trip changed, and the written TOML is printed on
// failure.
TEST(SceneToml, ReadsBackAsTheSameScene) {
  TScene scene;
  scene.Surfaces.resize(3);
  scene.View.Alfa = "1e3";
  scene.View.Beta = "  7";
  scene.View.D = "-0";
  scene.View.X1 = "";
  scene.View.X2 = "0x10";
  scene.View.Y1 = "2.50";
  scene.View.Y2 = "-1e-320";
  TSceneSurface& odd = scene.Surfaces[1];
  odd.Texts.RovX = "a\"b\\c\nd\te\r\x01\x7f \xc3\xbf\xc2\x85 # [view]";
  odd.Texts.RovY = "'''";
  odd.Texts.RovZ = "\"\"\"";
  odd.Texts.SegmR = "1e400";
  odd.Texts.R1 = "+5";
  odd.Colour = "";
  odd.Facets = {{0, 0, 0}, {255, 255, 255}};
  scene.Surfaces[2].Colour = "r*s";
  const std::string toml = SceneToml(scene, "scene.toml");
  EXPECT_EQ(SceneFacts(ReadScene(toml, "scene.toml")), SceneFacts(scene)) << toml;
}

// The byte 0xff cannot stand in UTF-8, so writing must throw, naming the key and the surface; a
// write that returns is a failure.
TEST(SceneToml, RefusesATextNoTomlFileHolds) {
  TScene scene;
  scene.Surfaces.resize(2);
  scene.Surfaces[1].Texts.RovY = "r\xff";
  try {
    SceneToml(scene, "scene.toml");
    ADD_FAILURE() << "a text that is not UTF-8 was written";
  } catch (const TSceneError& error) {
    EXPECT_STREQ(error.what(), "scene.toml: the text of \"ry\" in [[surface]] 2 is not UTF-8, which no TOML file holds");
  }
}

// A file of this test's own in the temporary folder.
class TSceneFiles : public ::testing::Test {
protected:
  // The folder name joins the process id and the test's name, so tests and concurrent runs write
  // apart; TearDown removes it with all it holds.
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("vantora_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  // Binary mode writes the bytes unchanged; the stream is a temporary, closed and flushed before
  // the path is returned.
  std::string Written(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = Folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // As Refusal, but through LoadScene, which reads the file at the path and names it by that path
  // in its messages.
  static std::string LoadRefusal(const std::string& path) {
    try {
      LoadScene(path);
    } catch (const TSceneError& error) {
      return error.what();
    }
    return {};
  }

  std::filesystem::path Folder;
};

// A bad file's message carries its full path, where a read text carries the name it was given.
TEST_F(TSceneFiles, LoadAFileAndNameItInItsMessages) {
  const std::string good = Written("good.toml", "[view]\nalfa = 45\n[[surface]]\n");
  EXPECT_EQ(LoadScene(good).View.Alfa, "45");
  const std::string bad = Written("bad.toml", "[[surface]]\nsegm_r = 4\n");
  EXPECT_EQ(LoadRefusal(bad), bad + ":2: unknown key \"segm_r\" in [[surface]] 1");
}

// A missing file and a directory are refused with the system's text for their error number.
TEST_F(TSceneFiles, RefuseWhatCannotBeReadOrIsNoSceneFile) {
  const std::string missing = (Folder / "missing.toml").string();
  EXPECT_EQ(LoadRefusal(missing), missing + ": cannot read: " + std::strerror(ENOENT));
  EXPECT_EQ(LoadRefusal(Folder.string()), Folder.string() + ": cannot read: " + std::strerror(EISDIR));
  // Spaces are TOML; two megabytes of them are no scene, and endless zeros
  // are not read to their end.
  const std::string large = Written("large.toml", std::string(2 << 20, ' ') + "\n[[surface]]\n");
  EXPECT_EQ(LoadRefusal(large), large + ": larger than 1 MiB, too large for a scene file");
  // The same refusal for /dev/zero, whose size shows only as it is read, proves the limit holds
  // while reading.
  EXPECT_EQ(LoadRefusal("/dev/zero"), "/dev/zero: larger than 1 MiB, too large for a scene file");
}

}  // namespace
