// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Told the share of a long piece of work done so far, from 0 to 1. The work
// goes on while it returns true; once it returns false the work stops and
// makes nothing. Empty: the work goes on unwatched.
using TShareProgress = std::function<bool(double share)>;
