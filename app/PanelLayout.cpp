// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PanelLayout.h"

// Row by row from the top left, as the panel was drawn.
const std::array<TFieldPlace, 16> FieldPlaces = {{
    {&TViewTexts::Alfa, {124, 33, 39, 21}, {"StaticText7", {13, 33, 93, 20}, 15}},
    {&TViewTexts::Beta, {124, 59, 39, 21}, {"StaticText8", {13, 59, 86, 20}, 15}},
    {&TViewTexts::D, {124, 85, 39, 21}, {"StaticText9", {13, 85, 69, 20}, 15}},
    {&TViewTexts::X1, {189, 59, 39, 21}, {"StaticText15", {169, 59, 20, 20}, 15}},
    {&TViewTexts::X2, {234, 59, 40, 21}, {}},
    {&TViewTexts::Y1, {189, 85, 39, 21}, {"StaticText16", {169, 85, 21, 20}, 15}},
    {&TViewTexts::Y2, {234, 85, 40, 21}, {}},
    {&TSurfaceTexts::RovX, {59, 111, 104, 21}, {"StaticText4", {13, 111, 39, 20}, 15}},
    {&TSurfaceTexts::RovY, {59, 137, 104, 21}, {"StaticText5", {13, 137, 40, 20}, 15}},
    {&TSurfaceTexts::RovZ, {59, 163, 104, 21}, {"StaticText6", {13, 163, 39, 20}, 15}},
    {&TSurfaceTexts::R1, {189, 137, 39, 21}, {"StaticText2", {169, 137, 15, 20}, 15}},
    {&TSurfaceTexts::R2, {234, 137, 40, 21}, {}},
    {&TSurfaceTexts::S1, {189, 163, 39, 21}, {"StaticText3", {169, 163, 18, 20}, 15}},
    {&TSurfaceTexts::S2, {234, 163, 40, 21}, {}},
    {&TSurfaceTexts::SegmR, {288, 137, 40, 21}, {"StaticText18", {288, 111, 43, 20}, 13}},
    {&TSurfaceTexts::SegmS, {288, 163, 40, 21}, {}},
}};
