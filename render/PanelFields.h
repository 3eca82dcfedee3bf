// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

// The texts of the panel's sixteen input fields, as typed. A default-made
// value holds the panel's defaults, the worked example, part of a torus.
struct TPanelTexts {
  TPanelTexts();

  std::string X1;
  std::string X2;
  std::string Y1;
  std::string Y2;
  std::string R1;
  std::string R2;
  std::string S1;
  std::string S2;
  std::string SegmR;
  std::string SegmS;
  std::string RovX;
  std::string RovY;
  std::string RovZ;
  std::string Alfa;
  std::string Beta;
  std::string D;
};

// How a field's text is read: a real number; a real number cut towards zero
// to a whole count; a formula, taken as typed.
enum class TFieldKind { Real, Count, Formula };

// Where a field stands in the command-line renderer's usage.
enum class TFieldGroup { Surface, View };

using TFieldText = std::string TPanelTexts::*;

// One input field, described once for the panel, its messages and the
// command-line renderer.
struct TPanelField {
  TFieldText Text;
  const char* Name;        // the panel's name of the field's control
  const char* Caption;     // the panel's label beside the field; empty where a neighbour's serves both
  const char* Label;       // what messages call the field
  const char* Default;     // the panel's text at start-up
  TFieldKind Kind;
  TFieldGroup Group;
  const char* Option;      // the command-line renderer's option
  const char* Help;        // that option's line in the usage and the man page
};

// Every field, in the order of the renderer's usage.
extern const std::array<TPanelField, 16> PanelFields;

// The row of one field.
const TPanelField& PanelField(TFieldText text);
