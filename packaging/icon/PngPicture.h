// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "packaging/icon/IconPicture.h"

// Reads any PNG file as 8-bit RGBA, and writes an RGBA picture as a PNG
// file. Each returns false, with the reason in `problem`, when it fails.
bool ReadPngPicture(const std::string& path, TRgbaPicture& picture, std::string& problem);
bool WritePngPicture(const TRgbaPicture& picture, const std::string& path, std::string& problem);
