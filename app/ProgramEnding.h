// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Thrown by the host into a run once Exit was given or the view window was
// closed, so that the run ends where it stands, nothing more is painted, and
// every run it was started from ends the same way. Caught by the panel's
// handlers, which are the runs' only callers; it never reaches Qt's event
// dispatch.
class TProgramEnding {};
