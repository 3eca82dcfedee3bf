// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PanelTexts.h"

#include "base/CheckedArithmetic.h"
#include "base/NumberText.h"

TInputError::TInputError(std::string field, std::string text)
    : std::runtime_error(field + ": \"" + text + "\" is not a number"),
      FieldLabel(std::move(field)),
      RefusedText(std::move(text)) {}

double FieldToReal(TFieldText field, const std::string& text) {
  try {
    return TextToReal(text);
  } catch (const TNumberFormatError&) {
    throw TInputError(PanelField(field).Label, text);
  }
}

namespace {

double Real(const TPanelTexts& texts, TFieldText field) { return FieldToReal(field, texts.*field); }

std::int32_t Count(const TPanelTexts& texts, TFieldText field) { return TruncToInt32(Real(texts, field)); }

}  // namespace

std::string SetY2(const TPanelTexts& texts, int clientWidth, int clientHeight, TDraw3D& view) {
  view.X1 = Real(texts, &TPanelTexts::X1);
  view.X2 = Real(texts, &TPanelTexts::X2);
  view.Y1 = Real(texts, &TPanelTexts::Y1);
  // Worked in extended precision and rounded once, as the panel always has.
  const long double height = clientHeight;
  const long double width = clientWidth;
  const long double top =
      height * (static_cast<long double>(view.X2) - static_cast<long double>(view.X1)) / width +
      static_cast<long double>(view.Y1);
  view.Y2 = CheckedResult(static_cast<double>(top));
  return FormatFixed(view.Y2, 4, 2);
}

void ReadParameters(const TPanelTexts& texts, TDraw3D& view, TRunParameters& parameters) {
  view.X1 = Real(texts, &TPanelTexts::X1);
  view.X2 = Real(texts, &TPanelTexts::X2);
  view.Y1 = Real(texts, &TPanelTexts::Y1);
  view.Y2 = Real(texts, &TPanelTexts::Y2);
  view.R1 = Real(texts, &TPanelTexts::R1);
  view.R2 = Real(texts, &TPanelTexts::R2);
  view.S1 = Real(texts, &TPanelTexts::S1);
  view.S2 = Real(texts, &TPanelTexts::S2);
  parameters.SegmR = Count(texts, &TPanelTexts::SegmR);
  parameters.SegmS = Count(texts, &TPanelTexts::SegmS);
  parameters.RovX = texts.RovX;
  parameters.RovY = texts.RovY;
  parameters.RovZ = texts.RovZ;
  parameters.Alfa = Real(texts, &TPanelTexts::Alfa);
  parameters.Beta = Real(texts, &TPanelTexts::Beta);
  view.Dist = Real(texts, &TPanelTexts::D);
}
