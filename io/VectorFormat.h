// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The vector file formats and what became of writing one, apart from the
// writer (io/VectorFile.h), so that a program may tell a vector file by its
// name without linking cairo.
enum class TVectorFormat { None, Svg, Pdf };

// The format a file name's extension names (.svg or .pdf, in any case).
TVectorFormat VectorFormatOf(const std::string& path);

// How making or writing a vector file ended: on Failed with the reason.
enum class TVectorOutcome { Done, Failed, Cancelled };
