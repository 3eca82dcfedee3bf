#include "render/PanelTexts.h"

#include "base/CheckedArithmetic.h"
#include "base/NumberText.h"

TInputError::TInputError(std::string field, std::string text)
    : std::runtime_error(field + ": \"" + text + "\" is not a number"),
      FieldLabel(std::move(field)),
      RefusedText(std::move(text)) {}

double FieldToReal(const char* field, const std::string& text) {
  try {
    return TextToReal(text);
  } catch (const TNumberFormatError&) {
    throw TInputError(field, text);
  }
}

std::string SetY2(const TPanelTexts& texts, int clientWidth, int clientHeight, TDraw3D& view) {
  view.X1 = FieldToReal(FieldName::X1, texts.X1);
  view.X2 = FieldToReal(FieldName::X2, texts.X2);
  view.Y1 = FieldToReal(FieldName::Y1, texts.Y1);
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
  view.X1 = FieldToReal(FieldName::X1, texts.X1);
  view.X2 = FieldToReal(FieldName::X2, texts.X2);
  view.Y1 = FieldToReal(FieldName::Y1, texts.Y1);
  view.Y2 = FieldToReal(FieldName::Y2, texts.Y2);
  view.R1 = FieldToReal(FieldName::R1, texts.R1);
  view.R2 = FieldToReal(FieldName::R2, texts.R2);
  view.S1 = FieldToReal(FieldName::S1, texts.S1);
  view.S2 = FieldToReal(FieldName::S2, texts.S2);
  parameters.SegmR = TruncToInt32(FieldToReal(FieldName::SegmR, texts.SegmR));
  parameters.SegmS = TruncToInt32(FieldToReal(FieldName::SegmS, texts.SegmS));
  parameters.RovX = texts.RovX;
  parameters.RovY = texts.RovY;
  parameters.RovZ = texts.RovZ;
  parameters.Alfa = FieldToReal(FieldName::Alfa, texts.Alfa);
  parameters.Beta = FieldToReal(FieldName::Beta, texts.Beta);
  view.Dist = FieldToReal(FieldName::D, texts.D);
}
