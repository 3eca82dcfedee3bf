// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A text as it may be echoed on a terminal: control characters are shown as
// escapes (\e for escape, \n, \r, \t, \xNN for the rest, the C1 controls of
// UTF-8 included), and so is every byte that is not part of a well-formed
// UTF-8 character, so that no input can move the cursor, clear the screen
// or break the layout of the messages. Well-formed UTF-8 text passes as it is.
std::string EscapedText(std::string_view text);
