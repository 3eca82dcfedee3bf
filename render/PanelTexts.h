// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "graphics/Draw3D.h"
#include "render/PanelFields.h"
#include "render/RunParameters.h"

// A number field whose text is not a number. what() names the field as the
// panel labels it and quotes the text.
class TInputError : public std::runtime_error {
public:
  TInputError(std::string field, std::string text);
  const std::string& Field() const noexcept { return FieldLabel; }
  const std::string& Text() const noexcept { return RefusedText; }

private:
  std::string FieldLabel;
  std::string RefusedText;
};

// Converts the text of a number field, naming the field in the error if the
// text is no number.
double FieldToReal(TFieldText field, const std::string& text);

// Derives the top edge of the world window from the other three and the
// view window's client size, so that a unit measures as many pixels across
// as down. Writes X1, X2, Y1 and Y2 into the view and returns the text for
// the top-edge field: two decimals, halves away from zero. On an error
// (TInputError, or a floating-point fault) the fields read so far keep their
// new values and nothing is returned.
std::string SetY2(const TPanelTexts& texts, int clientWidth, int clientHeight, TDraw3D& view);

// The order in which a run reads the fields.
extern const std::array<TFieldText, 16> ReadOrder;

// Copies every input into the view state and the run parameters, field by
// field in ReadOrder. A field that fails (TInputError, or a floating-point
// fault for a value out of range) stops the copy there: the fields before it
// hold their new values, the later ones their previous values.
void ReadParameters(const TPanelTexts& texts, TDraw3D& view, TRunParameters& parameters);
