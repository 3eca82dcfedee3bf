// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon, the torus that is installed with it: the sizes of the
// icon theme, painted at build time and compiled into the program, so that
// its windows show it also where it is run from its build tree.
QIcon ProgramIcon();
