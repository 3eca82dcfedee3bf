// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "graphics/Image.h"

// PNG files through libpng: the one writer and reader of pictures, so that
// the desktop program and vantora-render write the same bytes for the same
// picture. Each returns false, with the file and the
// reason in `problem` ("cannot write x.png: No space left on device"), when
// the file cannot be written or read.

// The image as the bytes of an 8-bit RGB PNG file, made for speed rather
// than the smallest file (a few milliseconds for a picture of the program);
// `problem` is libpng's reason when it cannot be encoded.
bool EncodePng(const TImage& image, std::string& bytes, std::string& problem);

// Writes the image as an 8-bit RGB PNG file, whole or not at all (see
// io/WholeFile.h): a failure leaves the old file as it was.
bool WritePngFile(const TImage& image, const std::string& path, std::string& problem);

// Reads any PNG file into `image` as 8-bit colour; transparency is laid over
// black, the simplified interface's own background.
bool ReadPngFile(const std::string& path, TImage& image, std::string& problem);
