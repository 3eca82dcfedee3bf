// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "app/FileChooser.h"

// The extension of the files of a form, without its point: "svg".
const char* ExportExtension(TExportFormat format);

// The file an export in `format` goes to, from the name typed in the file
// dialog. The form is the one whose filter was chosen, whatever the name
// says: a name without an extension gets the form's; a name whose
// extension is the form's, in any case, stays as typed; a name that ends in
// another extension gets the form's in its place, and that change is the
// user's to allow (Renamed).
struct TExportName {
  std::string File;
  bool Renamed = false;
};
TExportName ExportNameFor(const std::string& typed, TExportFormat format);
