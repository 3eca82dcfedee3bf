// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values that the letters of a formula stand for. The runs move R and S
// over the parameter grid; the other six letters always stand for 0.
struct TFormulaVariables {
  double VarX = 0.0;
  double VarY = 0.0;
  double VarZ = 0.0;
  double VarK = 0.0;
  double VarT = 0.0;
  double R = 0.0;
  double S = 0.0;
  double VarN = 0.0;
};
