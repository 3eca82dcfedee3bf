#pragma once

#include <optional>
#include <string>

#include "app/FileChooser.h"
#include "graphics/ShareProgress.h"
#include "render/PanelTexts.h"

// What a run of the view window painted with: enough to paint it again.
struct TPaintedRun {
  TPanelTexts Texts;
  bool Layers = false;
  std::optional<std::string> Colour;
  bool Light = false;
};

// The form an export is written in: the one the file's extension names
// (.svg, .pdf, .obj, .stl, and .ply, the other mesh form, in any case),
// otherwise the one of the filter chosen.
TExportFormat ExportFormatOf(const std::string& path, TExportFormat filter);

// Writes the view's export, whole or not at all. SVG and PDF get the
// picture `run` painted as vector paths: the run is painted again, on a view
// of its own with a record attached, so the window, the read-outs and the
// times stay as they are; before the first run (none), a blank page. OBJ
// and STL get the mesh of the run's grid (of the panel's texts `current`
// before the first run). A mesh with holes where a formula fails is written and
// the holes are told. `progress` hears the share of a picture's export done,
// the repaint and the encoding both counted, and cancels it by returning
// false: nothing is written then.
struct TExportResult {
  bool Written = false;
  // Why nothing was written; or, written, the holes of a mesh.
  std::string Text;
  bool Cancelled = false;
};
TExportResult ExportView(const std::optional<TPaintedRun>& run, const TPanelTexts& current, int width, int height,
                       const std::string& path, TExportFormat format, const TShareProgress& progress = {});
