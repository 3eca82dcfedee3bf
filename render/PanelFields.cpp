// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PanelFields.h"

#include <algorithm>
#include <stdexcept>

namespace {

using enum TFieldKind;
using enum TFieldGroup;

}  // namespace

const std::array<TPanelField, 16> PanelFields = {{
    {&TPanelTexts::RovX, "EditRovX", "x(r,s)=", "x(r,s)", "sin(r)*(4+2*cos(s))", Formula, Surface, "--rx", "x(r,s)"},
    {&TPanelTexts::RovY, "EditRovY", "y(r,s)=", "y(r,s)", "cos(r)*(4+2*cos(s))", Formula, Surface, "--ry", "y(r,s)"},
    {&TPanelTexts::RovZ, "EditRovZ", "z(r,s)=", "z(r,s)", "2*sin(s)", Formula, Surface, "--rz", "z(r,s)"},
    {&TPanelTexts::R1, "EditR1", "r=", "r from", "0", Real, Surface, "--r1", "lower limit of r"},
    {&TPanelTexts::R2, "EditR2", "", "r to", "6.28", Real, Surface, "--r2", "upper limit of r"},
    {&TPanelTexts::S1, "EditS1", "s=", "s from", "3.14", Real, Surface, "--s1", "lower limit of s"},
    {&TPanelTexts::S2, "EditS2", "", "s to", "6.28", Real, Surface, "--s2", "upper limit of s"},
    {&TPanelTexts::SegmR, "EditSegmR", "Segm.", "Segm. r", "40", Count, Surface, "--segm-r", "segments of r (truncated)"},
    {&TPanelTexts::SegmS, "EditSegmS", "", "Segm. s", "20", Count, Surface, "--segm-s", "segments of s (truncated)"},
    {&TPanelTexts::Alfa, "EditAlfa", "Horizont. angle", "Horizont. angle", "30", Real, View, "--alfa", "horizontal angle, degrees"},
    {&TPanelTexts::Beta, "EditBeta", "Vertical angle", "Vertical angle", "25", Real, View, "--beta", "vertical angle, degrees"},
    {&TPanelTexts::D, "EditD", "Center Dist", "Center Dist", "15", Real, View, "--dist", "centre distance"},
    {&TPanelTexts::X1, "EditX1", "x =", "Scale x (left)", "-7", Real, View, "--x1", "world window, left edge"},
    {&TPanelTexts::X2, "EditX2", "", "Scale x (right)", "7", Real, View, "--x2", "world window, right edge"},
    {&TPanelTexts::Y1, "EditY1", "y =", "Scale y (bottom)", "-6.5", Real, View, "--y1", "world window, bottom edge"},
    {&TPanelTexts::Y2, "EditY2", "", "Scale y (top)", "7.5", Real, View, "--y2", "world window, top edge"},
}};

TPanelTexts::TPanelTexts() {
  for (const TPanelField& field : PanelFields) this->*field.Text = field.Default;
}

const TPanelField& PanelField(TFieldText text) {
  const auto row = std::find_if(PanelFields.begin(), PanelFields.end(),
                                [text](const TPanelField& field) { return field.Text == text; });
  // Every member of TPanelTexts has its row; a missing one is a fault of this table.
  if (row == PanelFields.end()) throw std::logic_error("a panel field without its row");
  return *row;
}
