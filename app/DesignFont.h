// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The face the windows were designed with, at a character height in pixels.
// Where that face is missing (everywhere but Windows) DejaVu Sans stands in,
// which fonts-dejavu-core installs wherever Qt is.
QFont DesignFont(int pixelHeight);
