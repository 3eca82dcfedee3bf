// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "graphics/Colour.h"

// A colour as a scene file writes it: "#rrggbb", two hexadecimal digits for
// each of red, green and blue. Reading takes either case; none for any
// other text.
std::optional<TColour> ReadHexColour(std::string_view text);

// The colour as "#rrggbb", in lower case.
std::string HexColour(TColour colour);
