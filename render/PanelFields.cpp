// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PanelFields.h"

#include <algorithm>
#include <stdexcept>

namespace {

using enum TFieldKind;

}  // namespace

// The tab ranks leave room for the panel's buttons and read-outs, which
// take the ranks between: Layers 0, Exit 7, Sort 16, the three read-outs
// 17 to 19, Ratio 22.
const std::array<TPanelField, 16> PanelFields = {{
    {&TSurfaceTexts::RovX, "EditRovX", "x(r,s)=", "x(r,s)", "sin(r)*(4+2*cos(s))", Formula, "--rx", "x(r,s)", 12},
    {&TSurfaceTexts::RovY, "EditRovY", "y(r,s)=", "y(r,s)", "cos(r)*(4+2*cos(s))", Formula, "--ry", "y(r,s)", 13},
    {&TSurfaceTexts::RovZ, "EditRovZ", "z(r,s)=", "z(r,s)", "2*sin(s)", Formula, "--rz", "z(r,s)", 14},
    {&TSurfaceTexts::R1, "EditR1", "r=", "r from", "0", Real, "--r1", "lower limit of r", 8},
    {&TSurfaceTexts::R2, "EditR2", "", "r to", "6.28", Real, "--r2", "upper limit of r", 9},
    {&TSurfaceTexts::S1, "EditS1", "s=", "s from", "3.14", Real, "--s1", "lower limit of s", 10},
    {&TSurfaceTexts::S2, "EditS2", "", "s to", "6.28", Real, "--s2", "upper limit of s", 11},
    {&TSurfaceTexts::SegmR, "EditSegmR", "Segm.", "Segm. r", "40", Count, "--segm-r", "segments of r (truncated)", 20},
    {&TSurfaceTexts::SegmS, "EditSegmS", "", "Segm. s", "20", Count, "--segm-s", "segments of s (truncated)", 21},
    {&TViewTexts::Alfa, "EditAlfa", "Horizont. angle", "Horizont. angle", "30", Real, "--alfa", "horizontal angle, degrees", 1},
    {&TViewTexts::Beta, "EditBeta", "Vertical angle", "Vertical angle", "25", Real, "--beta", "vertical angle, degrees", 2},
    {&TViewTexts::D, "EditD", "Center Dist", "Center Dist", "15", Real, "--dist", "centre distance", 15},
    {&TViewTexts::X1, "EditX1", "x =", "Scale x (left)", "-7", Real, "--x1", "world window, left edge", 3},
    {&TViewTexts::X2, "EditX2", "", "Scale x (right)", "7", Real, "--x2", "world window, right edge", 4},
    {&TViewTexts::Y1, "EditY1", "y =", "Scale y (bottom)", "-6.5", Real, "--y1", "world window, bottom edge", 5},
    // Disabled, so the Tab key passes it by.
    {&TViewTexts::Y2, "EditY2", "", "Scale y (top)", "7.5", Real, "--y2", "world window, top edge", 6},
}};

// Each row whose text is a member of the view's texts sets that member to its default. Rows that
// hold a surface text are skipped, and TSurfaceTexts fills those.
TViewTexts::TViewTexts() {
  for (const TPanelField& field : PanelFields)
    if (const auto* text = std::get_if<TViewText>(&field.Text)) this->**text = field.Default;
}

// This is the mirror of TViewTexts: only rows that hold a member of the surface's texts are set.
TSurfaceTexts::TSurfaceTexts() {
  for (const TPanelField& field : PanelFields)
    if (const auto* text = std::get_if<TSurfaceText>(&field.Text)) this->**text = field.Default;
}

namespace {

// One body serves both FieldText overloads. For a const TTexts, auto& deduces a const string
// reference.
template <typename TTexts>
auto& TextIn(TTexts& texts, TFieldText field) {
  // A view member is read from the View texts, and any other field from the Surface texts.
  if (const auto* text = std::get_if<TViewText>(&field)) return texts.View.**text;
  return texts.Surface.*std::get<TSurfaceText>(field);
}

}  // namespace

std::string& FieldText(TPanelTexts& texts, TFieldText field) { return TextIn(texts, field); }

const std::string& FieldText(const TPanelTexts& texts, TFieldText field) { return TextIn(texts, field); }

// This is a linear search of the sixteen rows, comparing the member pointer held in each row's
// variant; the first match is returned.
const TPanelField& PanelField(TFieldText text) {
  const auto row = std::find_if(PanelFields.begin(), PanelFields.end(),
                                [text](const TPanelField& field) { return field.Text == text; });
  // Every member of the view's and the surface's texts has its row; a
  // missing one is a fault of this table.
  if (row == PanelFields.end()) throw std::logic_error("a panel field without its row");
  return *row;
}
