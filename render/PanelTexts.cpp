// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PanelTexts.h"

#include <cstddef>
#include <iterator>
#include <variant>

#include "base/CheckedArithmetic.h"
#include "base/NumberText.h"

// The base is built before the members, so the message is made from `field` and `text` before they
// are moved into them. The message reads, for instance, `x1: "abc" is not a number`.
TInputError::TInputError(std::string field, std::string text)
    : std::runtime_error(field + ": \"" + text + "\" is not a number"),
      FieldLabel(std::move(field)),
      RefusedText(std::move(text)) {}

double FieldToReal(TFieldText field, const std::string& text) {
  try {
    return TextToReal(text);
  } catch (const TNumberFormatError&) {
    // Only a number-format failure becomes a TInputError, with the field named by its label. Any
    // other exception passes through unchanged.
    throw TInputError(PanelField(field).Label, text);
  }
}

namespace {

double Real(const TPanelTexts& texts, TFieldText field) { return FieldToReal(field, FieldText(texts, field)); }

// The text is read as a real number and then cut towards zero, so "12.9" gives 12 segments and
// "-3.7" gives -3.
std::int32_t Count(const TPanelTexts& texts, TFieldText field) { return TruncToInt32(Real(texts, field)); }

// Where a run keeps the value of a field, which also says how its text is
// read: a real number, a count, a formula as typed.
using TValuePlace = std::variant<double TDraw3D::*, double TRunParameters::*, std::int32_t TRunParameters::*,
                                 std::string TRunParameters::*>;

// Pairs a field with the place that receives its value. The type of that place decides how
// ReadParameters reads the field.
struct TReadStep {
  TFieldText Field;
  TValuePlace Place;
};

// The fields in the order a run reads them, each with where it keeps the value.
constexpr TReadStep ReadSteps[] = {
    {&TViewTexts::X1, &TDraw3D::X1},
    {&TViewTexts::X2, &TDraw3D::X2},
    {&TViewTexts::Y1, &TDraw3D::Y1},
    {&TViewTexts::Y2, &TDraw3D::Y2},
    {&TSurfaceTexts::R1, &TDraw3D::R1},
    {&TSurfaceTexts::R2, &TDraw3D::R2},
    {&TSurfaceTexts::S1, &TDraw3D::S1},
    {&TSurfaceTexts::S2, &TDraw3D::S2},
    {&TSurfaceTexts::SegmR, &TRunParameters::SegmR},
    {&TSurfaceTexts::SegmS, &TRunParameters::SegmS},
    {&TSurfaceTexts::RovX, &TRunParameters::RovX},
    {&TSurfaceTexts::RovY, &TRunParameters::RovY},
    {&TSurfaceTexts::RovZ, &TRunParameters::RovZ},
    {&TViewTexts::Alfa, &TRunParameters::Alfa},
    {&TViewTexts::Beta, &TRunParameters::Beta},
    {&TViewTexts::D, &TDraw3D::Dist},
};

// Template overloads for std::visit.
template <typename... TVisit>
struct TOverloaded : TVisit... {
  using TVisit::operator()...;
};

}  // namespace

// Built from ReadSteps so that the published order cannot drift from the order a run actually
// reads in. The static_assert stops the build if the table loses or gains a row.
const std::array<TFieldText, 16> ReadOrder = [] {
  static_assert(std::size(ReadSteps) == 16);
  std::array<TFieldText, 16> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = ReadSteps[i].Field;
  return order;
}();

// Y2 = Y1 + height·(X2 − X1)/width. With X1 = −1, X2 = 1, Y1 = −1 and a 400 × 300 client, that is
// 300·2/400 − 1 = 0.5, shown as "0.50".
std::string SetY2(const TPanelTexts& texts, int clientWidth, int clientHeight, TDraw3D& view) {
  // X1, X2 and Y1 are stored one by one as they are read, so a failure on a later field leaves the
  // earlier ones written.
  view.X1 = Real(texts, &TViewTexts::X1);
  view.X2 = Real(texts, &TViewTexts::X2);
  view.Y1 = Real(texts, &TViewTexts::Y1);
  // Worked in extended precision and rounded once, as the panel always has.
  const long double height = clientHeight;
  const long double width = clientWidth;
  const long double top =
      height * (static_cast<long double>(view.X2) - static_cast<long double>(view.X1)) / width +
      static_cast<long double>(view.Y1);
  // The long double result is rounded to double once, and only that rounded value is checked and
  // stored.
  view.Y2 = CheckedResult(static_cast<double>(top));
  return FormatFixed(view.Y2, 4, 2);
}

// The steps run in table order, so an exception thrown by one leaves every earlier destination
// written and every later one untouched.
void ReadParameters(const TPanelTexts& texts, TDraw3D& view, TRunParameters& parameters) {
  for (const TReadStep& step : ReadSteps) {
    // There is one lambda for each alternative of TValuePlace: doubles are read as reals, int32
    // values as counts, and strings take the formula text as typed, unchecked until compilation.
    std::visit(TOverloaded{
                   [&](double TDraw3D::*place) { view.*place = Real(texts, step.Field); },
                   [&](double TRunParameters::*place) { parameters.*place = Real(texts, step.Field); },
                   [&](std::int32_t TRunParameters::*place) { parameters.*place = Count(texts, step.Field); },
                   [&](std::string TRunParameters::*place) { parameters.*place = FieldText(texts, step.Field); },
               },
               step.Place);
  }
}
