// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Turning the view about the vertical axis, shared by the view window's drag
// and the turntables of vantora-render.

// The horizontal angle `alfa` turned by `degrees`, brought into (0, 360],
// the only turn in which the view set-up draws the axes as they are. A
// whole quarter turn (90, 180, 270, 360), where the set-up divides by zero
// or, by rounding, takes the square root of a negative number, is stepped
// over by `stepOver` degrees more, in the direction its sign gives.
double TurnedAlfa(double alfa, double degrees, double stepOver);
