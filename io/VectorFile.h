#pragma once

#include <string>

#include "graphics/PaintRecord.h"

// Vector files of a recorded picture, PDF through cairo and SVG as text of
// its own (io/SvgText.h): every recorded triangle and line becomes one path, in the order it was painted, on one page of
// the picture's size (a pixel a unit: 500 x 500 px in SVG, 500 x 500 pt in
// PDF), over a rectangle of the background.
enum class TVectorFormat { None, Svg, Pdf };

// The format a file name's extension names (.svg or .pdf, in any case).
TVectorFormat VectorFormatOf(const std::string& path);

// The record as the bytes of a file of `format` (SVG or PDF); false with cairo's reason
// in `problem` when it cannot be made.
bool EncodeVectorFile(const TPaintRecord& record, TVectorFormat format, std::string& bytes, std::string& problem);

// Writes the record in the format its name's extension names, whole or not
// at all (see io/WholeFile.h): a failure leaves the old file as it was.
bool WriteVectorFile(const TPaintRecord& record, const std::string& path, std::string& problem);
