// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The usage of vantora-render, as --help prints it and bad options show it;
// the man page follows it option by option.
std::string Usage();
