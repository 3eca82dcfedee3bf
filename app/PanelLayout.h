// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <array>

#include "render/PanelFields.h"

// A label of the control panel: its object name, its place in the panel's
// client area and its character height in pixels (zero: the window's font).
struct TLabelPlace {
  const char* Name;
  QRect Place;
  int PixelHeight;
};

// Where an input field and its caption stand. The texts, the field's name
// and whether it has a caption of its own come from the field's row in
// PanelFields; a field without one leaves Caption empty.
struct TFieldPlace {
  TFieldText Field;
  QRect Place;
  TLabelPlace Caption;
};

// Every input field of the panel, in the order the panel makes them.
extern const std::array<TFieldPlace, 16> FieldPlaces;
