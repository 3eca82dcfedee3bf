// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/SceneFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <variant>

#include "render/SceneColour.h"
#include "render/SceneError.h"
#include "render/SceneToml.h"

namespace {

// The keys of a surface beside its fields.
constexpr std::string_view ColourKey = "colour";
// Only a surface table takes "front" and "back"; under [view] they fall to the unknown-key
// refusal.
constexpr std::string_view FrontKey = "front";
constexpr std::string_view BackKey = "back";

// A scene file far beyond any scene (a few hundred bytes a surface) is no
// scene file; reading stops there, so that /dev/zero is refused too.
constexpr std::size_t MaxSceneBytes = std::size_t{1} << 20;

// A field's key: its option without the dashes.
std::string_view FieldKey(const TPanelField& field) { return std::string_view(field.Option).substr(2); }

// A field of the View group belongs in [view]; a field of any other group belongs in [[surface]].
TSceneTable FieldTable(const TPanelField& field) {
  return field.Group() == TFieldGroup::View ? TSceneTable::View : TSceneTable::Surface;
}

// A linear search over PanelFields; null for "colour", "front", "back" and unknown keys, which
// SetEntry tells apart.
const TPanelField* FieldOfKey(std::string_view key) {
  for (const TPanelField& field : PanelFields)
    if (FieldKey(field) == key) return &field;
  return nullptr;
}

// The field's Text variant holds a member pointer into either the view's texts or a surface's
// texts. `surface` is used only for surface fields and must index an existing surface.
std::string& TextIn(TScene& scene, const TPanelField& field, std::size_t surface) {
  if (const auto* text = std::get_if<TViewText>(&field.Text)) return scene.View.**text;
  return scene.Surfaces[surface].Texts.*std::get<TSurfaceText>(field.Text);
}

const std::string& TextIn(const TScene& scene, const TPanelField& field, std::size_t surface) {
  if (const auto* text = std::get_if<TViewText>(&field.Text)) return scene.View.**text;
  return scene.Surfaces[surface].Texts.*std::get<TSurfaceText>(field.Text);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Puts one entry into the scene; an unknown key, or a value of the wrong
// kind, is refused at its line.
void SetEntry(const TSceneEntry& entry, TScene& scene, const std::string& file) {
  const std::string place = TablePlace(entry.Table, entry.Surface);
  // refuse always throws, so no step after a refusal runs.
  const auto refuse = [&](const std::string& problem) { throw TSceneError(file, entry.Line, problem); };
  const bool inSurface = entry.Table == TSceneTable::Surface;
  const bool facetKey = inSurface && (entry.Key == FrontKey || entry.Key == BackKey);
  const TPanelField* field = FieldOfKey(entry.Key);
  // A known field in the wrong table is refused before the unknown-key check, so "alfa" under
  // [[surface]] is told where it belongs.
  if (field != nullptr && FieldTable(*field) != entry.Table)
    refuse(Quoted(entry.Key) + " belongs in " + TableName(FieldTable(*field)) + ", not in " + place);
  if (field == nullptr && !facetKey && !(inSurface && entry.Key == ColourKey))
    refuse("unknown key " + Quoted(entry.Key) + " in " + place);

  if (facetKey) {
    // A number also has a Text, so "front = 5" reaches ReadHexColour with "5" and is refused
    // naming "5"; other kinds are named by their Kind.
    const std::optional<TColour> colour = entry.Text ? ReadHexColour(*entry.Text) : std::nullopt;
    if (!colour)
      refuse(Quoted(entry.Key) + " in " + place + " must be a colour \"#rrggbb\", not " +
             (entry.Text ? Quoted(*entry.Text) : entry.Kind));
    // entry.Surface is in range because ReadScene sized Surfaces from the entries' surface count
    // before setting any entry.
    TFacetColours& facets = scene.Surfaces[entry.Surface].Facets;
    (entry.Key == FrontKey ? facets.Front : facets.Back) = *colour;
    return;
  }
  // Text is none for tables, arrays, booleans, dates, times, inf and nan.
  if (!entry.Text) refuse(Quoted(entry.Key) + " in " + place + " must be a number or a text, not " + entry.Kind);
  if (field == nullptr) {
    // Past the checks above, a null field can only be the key "colour" in a surface.
    scene.Surfaces[entry.Surface].Colour = *entry.Text;
    return;
  }
  TextIn(scene, *field, entry.Surface) = *entry.Text;
}

// One line "key = value" of a scene file.
std::string KeyLine(std::string_view key, const std::string& text, const std::string& place, const std::string& file) {
  const std::optional<std::string> value = TomlValue(text);
  if (!value)
    throw TSceneError(file, 0, "the text of " + Quoted(key) + " in " + place + " is not UTF-8, which no TOML file holds");
  return std::string(key) + " = " + *value + "\n";
}

// Fields are written in PanelFields order, only those of the given table.
std::string FieldLines(const TScene& scene, TSceneTable table, std::size_t surface, const std::string& file) {
  std::string lines;
  for (const TPanelField& field : PanelFields)
    if (FieldTable(field) == table)
      lines += KeyLine(FieldKey(field), TextIn(scene, field, surface), TablePlace(table, surface), file);
  return lines;
}

}  // namespace

TScene ReadScene(std::string_view toml, const std::string& file) {
  const TSceneEntries entries = ReadSceneEntries(toml, file);
  TScene scene;
  // Keys absent from the file keep the defaults of a default-built TScene.
  scene.Surfaces.resize(entries.Surfaces);
  for (const TSceneEntry& entry : entries.Entries) SetEntry(entry, scene, file);
  return scene;
}

TScene LoadScene(const std::string& path) {
  // O_CLOEXEC keeps the descriptor out of any program this process starts.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor == -1) throw TSceneError(path, 0, std::string("cannot read: ") + std::strerror(errno));
  std::string bytes;
  char buffer[65536];
  ssize_t count = 0;
  // Stops at end of file (a read of 0), on an error, or once more than MaxSceneBytes are held;
  // since the check comes before each read, /dev/zero stops after 1 MiB plus one 64 KiB chunk.
  while (bytes.size() <= MaxSceneBytes && (count = ::read(descriptor, buffer, sizeof buffer)) != 0) {
    // A read interrupted by a signal is retried.
    if (count == -1 && errno == EINTR) continue;
    if (count == -1) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  // errno is saved before close, which may change it.
  const int error = errno;
  ::close(descriptor);
  // count is -1 here only when the loop broke on a read error; at end of file it is 0 and at the
  // size limit it is the last chunk's size.
  if (count == -1) throw TSceneError(path, 0, std::string("cannot read: ") + std::strerror(error));
  if (bytes.size() > MaxSceneBytes) throw TSceneError(path, 0, "larger than 1 MiB, too large for a scene file");
  return ReadScene(bytes, path);
}

// [view] first, then each surface's fields, its colour formula where there is one, and always both
// facet colours.
std::string SceneToml(const TScene& scene, const std::string& file) {
  std::string toml = "[view]\n" + FieldLines(scene, TSceneTable::View, 0, file);
  for (std::size_t i = 0; i < scene.Surfaces.size(); ++i) {
    const TSceneSurface& surface = scene.Surfaces[i];
    // Surfaces are numbered from 1 in messages: i = 1 gives "[[surface]] 2".
    const std::string place = TablePlace(TSceneTable::Surface, i);
    toml += "\n[[surface]]\n" + FieldLines(scene, TSceneTable::Surface, i, file);
    if (surface.Colour) toml += KeyLine(ColourKey, *surface.Colour, place, file);
    toml += KeyLine(FrontKey, HexColour(surface.Facets.Front), place, file);
    toml += KeyLine(BackKey, HexColour(surface.Facets.Back), place, file);
  }
  return toml;
}
