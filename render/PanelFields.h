// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <variant>

// The texts of the view's seven fields, as typed: the angles and the
// distance of the eye and the world window. A default-made value holds the
// panel's defaults.
struct TViewTexts {
  TViewTexts();

  std::string Alfa;
  std::string Beta;
  std::string D;
  std::string X1;
  std::string X2;
  std::string Y1;
  std::string Y2;
};

// The texts of a surface's nine fields, as typed: its three formulas, the
// ranges of r and s and their segments. A default-made value holds the
// panel's defaults, the worked example, part of a torus.
struct TSurfaceTexts {
  TSurfaceTexts();

  std::string RovX;
  std::string RovY;
  std::string RovZ;
  std::string R1;
  std::string R2;
  std::string S1;
  std::string S2;
  std::string SegmR;
  std::string SegmS;
};

// The texts of the panel's sixteen input fields: the panel edits one view
// and one surface.
struct TPanelTexts {
  TViewTexts View;
  TSurfaceTexts Surface;
};

// How a field's text is read: a real number; a real number cut towards zero
// to a whole count; a formula, taken as typed.
enum class TFieldKind { Real, Count, Formula };

// Where a field stands in the command-line renderer's usage.
enum class TFieldGroup { Surface, View };

// A field, named by the member that holds its text: in the view's texts or
// in a surface's.
using TViewText = std::string TViewTexts::*;
using TSurfaceText = std::string TSurfaceTexts::*;
using TFieldText = std::variant<TViewText, TSurfaceText>;

// The text of a field in the panel's texts.
std::string& FieldText(TPanelTexts& texts, TFieldText field);
const std::string& FieldText(const TPanelTexts& texts, TFieldText field);

// One input field, described once for the panel, its messages and the
// command-line renderer.
struct TPanelField {
  TFieldText Text;
  const char* Name;        // the panel's name of the field's control
  const char* Caption;     // the panel's label beside the field; empty where a neighbour's serves both
  const char* Label;       // what messages call the field
  const char* Default;     // the panel's text at start-up
  TFieldKind Kind;
  const char* Option;      // the command-line renderer's option
  const char* Help;        // that option's line in the usage and the man page
  int TabRank;             // where the Tab key reaches the field among the panel's controls

  // The view's fields are the usage's view options, a surface's its surface options.
  TFieldGroup Group() const {
    return std::holds_alternative<TViewText>(Text) ? TFieldGroup::View : TFieldGroup::Surface;
  }
};

// Every field, in the order of the renderer's usage.
extern const std::array<TPanelField, 16> PanelFields;

// The row of one field.
const TPanelField& PanelField(TFieldText text);
