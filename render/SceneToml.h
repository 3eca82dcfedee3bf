// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The TOML side of a scene file: a table [view] and one or more tables
// [[surface]], each of keys whose values are numbers or texts.

// The table a key of a scene file stands in.
enum class TSceneTable { View, Surface };

// One key of a scene file with its value and the line it stands on.
struct TSceneEntry {
  TSceneTable Table = TSceneTable::View;
  std::size_t Surface = 0;  // which [[surface]], from 0
  std::string Key;
  int Line = 0;
  // The value as a text: a TOML string as typed, a number as the text that
  // reads back as exactly that number, whatever the locale (an integer as
  // its digits). None for any other value, which `Kind` then names: "a
  // table", "an array", "a boolean", "a date", "inf", ...
  std::optional<std::string> Text;
  std::string Kind;
};

// The keys of a scene file in the order of its lines, and how many
// [[surface]] tables it has (at least one).
struct TSceneEntries {
  std::vector<TSceneEntry> Entries;
  std::size_t Surfaces = 0;
};

// Reads the TOML text of the scene file `file` (the name its messages give).
// Throws TSceneError for text that is not TOML (a duplicate key included), a
// "view" that is not a table, a "surface" that is not tables, a key outside
// both, and a file without a [[surface]]: the first of those by its line.
// The keys within the tables are left to the caller.
TSceneEntries ReadSceneEntries(std::string_view toml, const std::string& file);

// A table of a scene file as messages name it: "[view]", "[[surface]]".
std::string TableName(TSceneTable table);

// One table of a scene file as messages name it: "[view]", "[[surface]] 2"
// (`surface` counted from 0).
std::string TablePlace(TSceneTable table, std::size_t surface);

// The TOML value that reads back as `text`: the bare number where the number
// reads back as the same text ("30", "6.28"), otherwise a TOML string ("1e3",
// " 7", "sin(r)"). None for a text that no TOML value holds (one that is not
// UTF-8).
std::optional<std::string> TomlValue(const std::string& text);
