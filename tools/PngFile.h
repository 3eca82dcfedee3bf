#pragma once

#include <string>

#include "graphics/Image.h"

// PNG files through libpng's simplified interface. Each returns false, with
// the reason in `problem`, when the file cannot be written or read.

// Writes the image as an 8-bit RGB PNG file.
bool WritePngFile(const TImage& image, const std::string& path, std::string& problem);

// Reads any PNG file into `image` as 8-bit colour; transparency is laid over
// black, the simplified interface's own background.
bool ReadPngFile(const std::string& path, TImage& image, std::string& problem);
