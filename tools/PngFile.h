#pragma once

#include <string>

#include "graphics/Image.h"

// Writes the image as an 8-bit RGB PNG file. Returns false, with the reason
// in `problem`, when the file cannot be written.
bool WritePngFile(const TImage& image, const std::string& path, std::string& problem);
