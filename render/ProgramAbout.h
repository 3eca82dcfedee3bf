// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What the programs say of themselves: their version and the licence they
// are under, in --version and in the desktop program's About box alike.

// "0.1.0": the project's version.
std::string ProgramVersion();

// The licence's identifier, as SPDX names it.
inline constexpr const char* LicenceName = "GPL-3.0-or-later";

// Three lines: the program's name and version, the licence, and that there
// is no warranty.
std::string VersionText(const std::string& programName);
