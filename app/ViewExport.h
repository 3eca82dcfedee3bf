// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "app/FileChooser.h"
#include "graphics/ShareProgress.h"
#include "render/PanelTexts.h"
#include "render/RunRequest.h"

// Writes the view's export, whole or not at all. SVG and PDF get the
// picture the request `run` painted as vector paths: the run is painted again, on a view
// of its own with a record attached, so the window, the read-outs and the
// times stay as they are; before the first run (none), a blank page. OBJ,
// STL and PLY get the mesh of the run's grid (of the panel's texts `current`
// before the first run), a solid `thickness` thick around it when that is
// above 0 (SurfaceMesh). A mesh with holes where a formula fails, or of a
// one-sided surface, is written and that is told. `progress` hears the share
// of a picture's export done, the repaint and the encoding both counted,
// and cancels it by returning false: nothing is written then.
struct TExportResult {
  bool Written = false;
  // Why nothing was written; or, written, what a mesh lacks: a surface
  // that is one-sided or meets itself along an edge (told with the mesh's
  // summary), holes where a formula fails.
  std::string Text;
  // Of a mesh written: what it is, "closed, 2,304 triangles, volume 311.3".
  std::string Summary;
  bool Cancelled = false;
};
TExportResult ExportView(const std::optional<TRunRequest>& run, const TPanelTexts& current, int width, int height,
                       const std::string& path, TExportFormat format, double thickness = 0.0,
                       const TShareProgress& progress = {});
