#pragma once

#include <string>

#include "graphics/Image.h"

// Writes the image as an 8-bit RGB PNG file: the one writer of pictures, so
// that the desktop program and vantora-render write the same bytes for the
// same picture. Returns false, with the file and the reason in `problem`
// ("cannot write x.png: No space left on device"), when the file cannot be
// written.
bool WritePngFile(const TImage& image, const std::string& path, std::string& problem);
