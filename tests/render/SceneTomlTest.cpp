// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render/SceneColour.h"
#include "render/SceneError.h"
#include "render/SceneToml.h"

namespace {

// The message a scene file is refused with; empty when it is read.
std::string Refusal(const std::string& toml) {
  try {
    ReadSceneEntries(toml, "scene.toml");
  } catch (const TSceneError& error) {
    return error.what();
  }
  return {};
}

struct TRefusedLayout {
  // Scene text to read; an empty text is also tried, as a file with no [[surface]] at all.
  const char* Toml;
  // Whole expected message: the file name, then a line number where the problem sits on one line,
  // then the problem; an empty Message means the text must be read without refusal.
  const char* Message;
};

// Keys inside [view] and [[surface]] tables are not judged here, so unknown ones there ("alfa",
// "zeta", even "view") are accepted, while the same keys at top level are refused at their line. A
// missing surface is the one refusal with no line number. When the text is not TOML at all,
// toml++'s own description is passed on after the line.
TEST(SceneEntries, RefuseAFileOfAnotherLayoutNamingTheLine) {
  const TRefusedLayout cases[] = {
      {"", "scene.toml: no [[surface]]: a scene has one surface or more"},
      {"[view]\nalfa = 30\n", "scene.toml: no [[surface]]: a scene has one surface or more"},
      {"surface = []\n", "scene.toml: no [[surface]]: a scene has one surface or more"},
      {"[[surface]]\nalfa = 30\n[view]\n\nview = 1\n", ""},
      {"alfa = 30\n[[surface]]\n", "scene.toml:1: unknown key \"alfa\" outside [view] and [[surface]]"},
      {"[[surface]]\n[surfaces]\n", "scene.toml:2: unknown key \"surfaces\" outside [view] and [[surface]]"},
      {"view = 3\n[[surface]]\n", "scene.toml:1: \"view\" must be the table [view], not an integer"},
      {"view = [{alfa = 1}]\n[[surface]]\n", "scene.toml:1: \"view\" must be the table [view], not an array"},
      {"[view]\n[surface]\nrx = \"r\"\n", "scene.toml:2: \"surface\" must be tables [[surface]], not a table"},
      {"surface = [{rx = \"r\"}, 2]\n", "scene.toml:1: \"surface\" must be tables [[surface]], not an array"},
      {"surface = \"torus\"\n", "scene.toml:1: \"surface\" must be tables [[surface]], not a text"},
      // The first problem by its line, whatever the order of the keys.
      {"[[surface]]\nzeta = 1\nview = 2\n", ""},
      {"zeta = 1\nview = 2\n[[surface]]\n", "scene.toml:1: unknown key \"zeta\" outside [view] and [[surface]]"},
      // What is not TOML, in toml++'s words.
      {"[view]\nalfa = 1\nalfa = 2\n[[surface]]\n",
       "scene.toml:3: error while parsing key-value pair: cannot redefine existing integer 'alfa'"},
      {"[view]\n[[surface]]\n[view]\n", "scene.toml:3: error while parsing table header: cannot redefine existing table 'view'"},
      {"[[surface]]\nrx = \n", "scene.toml:2: error while parsing key-value pair: expected value, saw '\\n'"},
      {"[[surface]]\n\nr1 = 1e400\n",
       "scene.toml:3: error while parsing floating-point: '1e400' could not be interpreted as a value"},
      {"[[surface]]\nrx = \"\xff\"\n", "scene.toml:2: encountered invalid utf-8 sequence"},
  };
  // Each row runs on its own through Refusal, and EXPECT_EQ lets every row report rather than
  // stopping at the first mismatch.
  for (const TRefusedLayout& refused : cases) {
    // The rows have no names, so the TOML text itself identifies a failing row.
    SCOPED_TRACE(refused.Toml);
    EXPECT_EQ(Refusal(refused.Toml), refused.Message);
  }
}

// What the entries of a file say, one line each: "[view] alfa 2: 30".
std::vector<std::string> Described(const TSceneEntries& scene) {
  std::vector<std::string> lines;
  // TablePlace gives "[view]" or "[[surface]]" with the surface's number counted from 1, as the
  // expected lines show; an entry without Text shows its Kind instead.
  for (const TSceneEntry& entry : scene.Entries)
    lines.push_back(TablePlace(entry.Table, entry.Surface) + " " + entry.Key + " " + std::to_string(entry.Line) + ": " +
                    (entry.Text ? *entry.Text : "no text but " + entry.Kind));
  return lines;
}

// A quoted value keeps its exact text, spaces included ("  7"); a number becomes the text that
// reads back as it: 2.5e1 gives "25", 0x10 gives "16", -0.0 gives "-0", 1e300 gives "1e+300", and
// "1e3" stays as typed because it was quoted.
TEST(SceneEntries, KeepTextsAsTypedAndGiveNumbersTheTextsThatReadBackAsThem) {
  const TSceneEntries scene = ReadSceneEntries("[view]\n"
                                               "alfa = 30\n"
                                               "beta = 2.5e1\n"
                                               "dist = \"1e3\"\n"
                                               "x1 = -7.25\n"
                                               "y1 = -0.0\n"
                                               "x2 = 0x10\n"
                                               "y2 = 1e300\n"
                                               "[[surface]]\n"
                                               "rx = \"  7\"\n"
                                               "[[surface]]\n"
                                               "segm-r = 40\n",
                                               "scene.toml");
  // Surfaces counts the [[surface]] tables, two here, even though each holds only one key.
  EXPECT_EQ(scene.Surfaces, 2u);
  // Under a locale of decimal commas too: the points stay points.
  const std::vector<std::string> expected = {
      "[view] alfa 2: 30",          "[view] beta 3: 25",          "[view] dist 4: 1e3",
      "[view] x1 5: -7.25",         "[view] y1 6: -0",            "[view] x2 7: 16",
      "[view] y2 8: 1e+300",        "[[surface]] 1 rx 10:   7",   "[[surface]] 2 segm-r 12: 40",
  };
  EXPECT_EQ(Described(scene), expected);
}

// Booleans, arrays, dates, times, date-times and inline tables get no Text, and neither do inf and
// nan though they are floats; Kind then names what the value is, with an article for the TOML
// kinds and bare "inf" or "nan" for the floats.
TEST(SceneEntries, NameTheKindOfAValueThatIsNoNumberOrText) {
  const TSceneEntries scene = ReadSceneEntries("[[surface]]\n"
                                               "r1 = true\n"
                                               "r2 = inf\n"
                                               "s1 = [1]\n"
                                               "s2 = 1979-05-27\n"
                                               "segm-r = {a = 1}\n"
                                               "segm-s = 07:32:00\n"
                                               "rx = -nan\n"
                                               "ry = 1979-05-27T07:32:00\n",
                                               "scene.toml");
  const std::vector<std::string> expected = {
      "[[surface]] 1 r1 2: no text but a boolean",   "[[surface]] 1 r2 3: no text but inf",
      "[[surface]] 1 s1 4: no text but an array",    "[[surface]] 1 s2 5: no text but a date",
      "[[surface]] 1 segm-r 6: no text but a table", "[[surface]] 1 segm-s 7: no text but a time",
      "[[surface]] 1 rx 8: no text but nan",        "[[surface]] 1 ry 9: no text but a date and time",
  };
  EXPECT_EQ(Described(scene), expected);
}

TEST(SceneEntries, KeepTheOrderOfAnInlineTablesKeys) {
  const TSceneEntries scene = ReadSceneEntries("surface = [{s1 = 1, rx = \"r\"}, {}]\n", "scene.toml");
  // The empty second table is still a surface, though it adds no entry.
  EXPECT_EQ(scene.Surfaces, 2u);
  // s1 comes before rx as written, so entries follow the file's order rather than a sorted one.
  const std::vector<std::string> expected = {"[[surface]] 1 s1 1: 1", "[[surface]] 1 rx 1: r"};
  EXPECT_EQ(Described(scene), expected);
}

struct TValueCase {
  std::string Text;
  // nullopt where the text cannot be written as a TOML value at all.
  std::optional<std::string> Toml;
};

TEST(TomlValue, WritesABareNumberOnlyWhereItReadsBackAsTheSameText) {
  const TValueCase cases[] = {
      {"30", "30"},
      {"6.28", "6.28"},
      {"-6.5", "-6.5"},
      {"1e+300", "1e+300"},
      {"1e3", "\"1e3\""},  // reads back as 1000
      {"  7", "\"  7\""},
      {"7 ", "\"7 \""},
      {"007", "\"007\""},  // no TOML number
      {"-0", "\"-0\""},    // an integer 0
      {"+5", "\"+5\""},
      {"2.50", "\"2.50\""},
      {"", "\"\""},
      {"1e400", "\"1e400\""},
      {"sin(r)*(4+2*cos(s))", "\"sin(r)*(4+2*cos(s))\""},
      {"a\"b\\c\n\t\r\x01\x7f", "\"a\\\"b\\\\c\\n\\t\\r\\u0001\\u007F\""},
      {"\xc3\xbf\xc2\x85", "\"\xc3\xbf\xc2\x85\""},  // UTF-8, a C1 control among it
      {"r\xff", std::nullopt},                      // not UTF-8
  };
  for (const TValueCase& value : cases) {
    SCOPED_TRACE(value.Text);
    EXPECT_EQ(TomlValue(value.Text), value.Toml);
  }
}

// Worked example: "#FfbC70" reads as ff = 255, bC = 188, 70 = 112, and is written back as
// "#ffbc70".
TEST(HexColour, ReadsEitherCaseAndWritesLowerCase) {
  const std::optional<TColour> colour = ReadHexColour("#FfbC70");
  ASSERT_TRUE(colour.has_value());
  EXPECT_EQ(colour->Red, 255);
  EXPECT_EQ(colour->Green, 188);
  EXPECT_EQ(colour->Blue, 112);
  EXPECT_EQ(HexColour(*colour), "#ffbc70");
  // Each channel is padded to two digits: 0 gives 00, 10 gives 0a, 171 gives ab.
  EXPECT_EQ(HexColour({0, 10, 171}), "#000aab");
  // Reading takes exactly "#" and six hex digits: a missing "#", five or seven digits, a non-hex
  // letter, a space, a sign or a colour name all give nullopt.
  for (const char* bad : {"", "#", "ffbc70", "#ffbc7", "#ffbc700", "#ffbg70", "# fbc70", "#+fbc70", "red"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadHexColour(bad).has_value());
  }
}

}  // namespace
