// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SceneToml.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <toml++/toml.h>

#include "base/NumberText.h"
#include "render/SceneError.h"

namespace {

// What a value is called where its kind is wrong.
std::string KindName(const toml::node& node) {
  switch (node.type()) {
  case toml::node_type::table: return "a table";
  case toml::node_type::array: return "an array";
  case toml::node_type::string: return "a text";
  case toml::node_type::integer: return "an integer";
  // Only inf, -inf and nan are refused in a key's place; they are named as
  // they are written.
  case toml::node_type::floating_point: return ShortestText(node.as_floating_point()->get());
  case toml::node_type::boolean: return "a boolean";
  case toml::node_type::date: return "a date";
  case toml::node_type::time: return "a time";
  case toml::node_type::date_time: return "a date and time";
  case toml::node_type::none: break;
  }
  return "no value";
}

// The text of a TOML string or number, as a field holds it: a number the
// panel reads back as exactly that number, where a stream's locale could
// have written a decimal comma or grouped the digits. None for a number that
// no field text holds (inf, nan) and for any other kind of value.
std::optional<std::string> ValueText(const toml::node& node) {
  if (const auto* text = node.as_string()) return text->get();
  if (const auto* integer = node.as_integer()) return std::to_string(integer->get());
  if (const auto* real = node.as_floating_point(); real != nullptr && std::isfinite(real->get()))
    return ShortestText(real->get());
  return std::nullopt;
}

int LineOf(const toml::source_position& position) { return static_cast<int>(position.line); }

// A problem of the file's layout and where it stands.
struct TLayoutProblem {
  toml::source_position Position;
  std::string Text;
};

// An entry and where its value begins: entries of one line (an inline
// table's) keep the order of their columns.
struct TPlacedEntry {
  toml::source_position Position;
  TSceneEntry Entry;
};

void AddEntries(const toml::table& table, TSceneTable where, std::size_t surface, std::vector<TPlacedEntry>& entries) {
  for (const auto& [key, node] : table) {
    const toml::source_position position = node.source().begin;
    std::optional<std::string> text = ValueText(node);
    std::string kind = text ? std::string() : KindName(node);
    entries.push_back({position, {where, surface, std::string(key.str()), LineOf(position), std::move(text), std::move(kind)}});
  }
}

// toml++ begins its messages with a capital, as a sentence of their own;
// here they follow the file and line.
std::string Lowered(std::string_view description) {
  std::string text(description);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// The text a one-key TOML document "v = VALUE" holds, as the scene reader
// reads it; none where that is no document or no number or text.
std::optional<std::string> ReadBack(const std::string& value) {
  try {
    const toml::table table = toml::parse("v = " + value);
    const toml::node* node = table.get("v");
    if (table.size() != 1 || node == nullptr) return std::nullopt;
    return ValueText(*node);
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
}

// A TOML basic string: the quotation mark, the backslash and the control
// characters escaped, everything else as it is.
std::string QuotedText(const std::string& text) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    switch (character) {
    case '"': quoted += "\\\""; break;
    case '\\': quoted += "\\\\"; break;
    case '\n': quoted += "\\n"; break;
    case '\t': quoted += "\\t"; break;
    case '\r': quoted += "\\r"; break;
    default:
      if (byte < 0x20 || byte == 0x7F) {
        quoted += "\\u00";
        quoted += Digits[byte >> 4];
        quoted += Digits[byte & 15];
      } else {
        quoted += character;
      }
    }
  }
  return quoted + "\"";
}

// Only a text of digits, signs, points and exponents can be a bare number
// that reads back as itself.
bool MayBeBareNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string::npos;
}

}  // namespace

TSceneEntries ReadSceneEntries(std::string_view toml, const std::string& file) {
  toml::table root;
  try {
    root = toml::parse(toml, std::string_view(file));
  } catch (const toml::parse_error& error) {
    throw TSceneError(file, LineOf(error.source().begin), Lowered(error.description()));
  }

  TSceneEntries scene;
  std::vector<TPlacedEntry> entries;
  std::vector<TLayoutProblem> problems;
  for (const auto& [key, node] : root) {
    const toml::source_position position = node.source().begin;
    if (key == "view") {
      if (const toml::table* view = node.as_table(); view != nullptr)
        AddEntries(*view, TSceneTable::View, 0, entries);
      else
        problems.push_back({position, "\"view\" must be the table [view], not " + KindName(node)});
    } else if (key == "surface") {
      const toml::array* surfaces = node.as_array();
      if (surfaces == nullptr || !(surfaces->empty() || surfaces->is_array_of_tables())) {
        problems.push_back({position, "\"surface\" must be tables [[surface]], not " + KindName(node)});
        continue;
      }
      for (std::size_t i = 0; i < surfaces->size(); ++i)
        AddEntries(*surfaces->get(i)->as_table(), TSceneTable::Surface, i, entries);
      scene.Surfaces = surfaces->size();
    } else {
      problems.push_back({position, "unknown key \"" + std::string(key.str()) + "\" outside [view] and [[surface]]"});
    }
  }
  if (!problems.empty()) {
    const TLayoutProblem& first = *std::min_element(
        problems.begin(), problems.end(),
        [](const TLayoutProblem& a, const TLayoutProblem& b) { return a.Position < b.Position; });
    throw TSceneError(file, LineOf(first.Position), first.Text);
  }
  if (scene.Surfaces == 0) throw TSceneError(file, 0, "no [[surface]]: a scene has one surface or more");

  std::stable_sort(entries.begin(), entries.end(),
                   [](const TPlacedEntry& a, const TPlacedEntry& b) { return a.Position < b.Position; });
  for (TPlacedEntry& placed : entries) scene.Entries.push_back(std::move(placed.Entry));
  return scene;
}

std::string TableName(TSceneTable table) { return table == TSceneTable::View ? "[view]" : "[[surface]]"; }

std::string TablePlace(TSceneTable table, std::size_t surface) {
  return table == TSceneTable::View ? TableName(table) : TableName(table) + " " + std::to_string(surface + 1);
}

std::optional<std::string> TomlValue(const std::string& text) {
  if (MayBeBareNumber(text) && ReadBack(text) == text) return text;
  std::string quoted = QuotedText(text);
  if (ReadBack(quoted) == text) return quoted;
  return std::nullopt;
}
