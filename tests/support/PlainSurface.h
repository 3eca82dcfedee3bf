// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expr/FormulaVariables.h"
#include "expr/Messages.h"
#include "graphics/Draw3D.h"
#include "render/RunParameters.h"
#include "render/SurfaceEvaluator.h"

// The plain definition of the surface's evaluation, one formula at one point
// at a time by EvaluatePostfix: what TSurfaceEvaluator must give, bit for
// bit, with the same message at the same point.

// The formula letters at the view's grid point R, S, with the run's T; the
// others stand for 0.
TFormulaVariables FormulaVariables(const TDraw3D& view, const TRunParameters& parameters);

// The surface point at the view's R and S: x, y and z, in that order.
// Returns the first message, with `failed` set to its formula; a fault is
// raised.
TMessage EvaluatePoint(const TDraw3D& view, const TRunParameters& parameters, TPoint3D& point,
                       TSurfaceFormula& failed);
TMessage EvaluatePoint(const TDraw3D& view, const TRunParameters& parameters, TPoint3D& point);

// The colour formula at the view's R and S.
TMessage EvaluateColour(const TDraw3D& view, const TRunParameters& parameters, double& colour);

// Goes around the cell at the view's R and S (GoAroundCell), evaluating each
// corner as the path reaches it.
TMessage GoAroundEvaluating(TDraw3D& view, const TRunParameters& parameters, TPoint3D* const (&corners)[3],
                            TSurfaceFormula& failed);
