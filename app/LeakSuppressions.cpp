// SPDX-License-Identifier: GPL-3.0-or-later
// Built only with the sanitizers. On a desktop session libdbus, which Qt's
// X11 platform loads, keeps one buffer to the end of the process; the leak
// check would turn every clean exit into exit code 1. Only that library is
// excused.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
