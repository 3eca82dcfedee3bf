// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/ProgramAbout.h"

std::string ProgramVersion() { return VANTORA_VERSION; }

// For "prog", the text is "prog <version>", a licence line and a warranty line, each ending in a
// newline.
std::string VersionText(const std::string& programName) {
  return programName + " " + ProgramVersion() + "\n" + "Licence: " + LicenceName + "\n" +
         "This is free software: you are free to change and redistribute it. "
         "There is NO WARRANTY, to the extent permitted by law.\n";
}
