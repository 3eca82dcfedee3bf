// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Animated GIFs decoded back with giflib itself, for the tests of the files
// the program and the tool write.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/Colour.h"
#include "graphics/Image.h"

// A GIF file decoded whole.
struct TDecoded {
  // Taken from the logical screen (SWidth, SHeight), not from any one frame's descriptor, so a
  // frame smaller than the screen still reports the screen's size here.
  int Width = 0;
  int Height = 0;
  // Only the global colour map is read; every frame's raster bits are looked up in it with at(),
  // which throws if an index runs past its end.
  std::vector<TColour> Palette;
  std::vector<std::vector<TColour>> Frames;  // each frame's pixels, row by row
  // One per frame, in hundredths of a second from the frame's graphics control block, or -1 where
  // giflib finds no such block.
  std::vector<int> Delays;
  bool LoopsForEver = false;
};

// Cursor for giflib's read callback; Bytes must outlive the GifFileType that reads through it.
struct TGifReading {
  const std::string* Bytes;
  std::size_t At = 0;
};

// Copies up to count bytes from At and moves At past them; near the end it copies fewer, and once
// At reaches the end it returns 0.
inline int ReadGifBytes(GifFileType* gif, GifByteType* into, int count) {
  auto* reading = static_cast<TGifReading*>(gif->UserData);
  const std::size_t left = reading->Bytes->size() - reading->At;
  const std::size_t taken = std::min(left, static_cast<std::size_t>(count));
  std::memcpy(into, reading->Bytes->data() + reading->At, taken);
  reading->At += taken;
  return static_cast<int>(taken);
}

inline TDecoded Decode(const std::string& bytes) {
  TGifReading reading{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reading, ReadGifBytes, &error);
  TDecoded decoded;
  // On failure the test is marked failed but goes on with an empty TDecoded, so the caller's size
  // checks fail instead of reading a null file.
  if (gif == nullptr || DGifSlurp(gif) == GIF_ERROR) {
    ADD_FAILURE() << "giflib cannot read the file";
    if (gif != nullptr) DGifCloseFile(gif, &error);
    return decoded;
  }
  decoded.Width = gif->SWidth;
  decoded.Height = gif->SHeight;
  for (int index = 0; gif->SColorMap != nullptr && index < gif->SColorMap->ColorCount; ++index) {
    const GifColorType entry = gif->SColorMap->Colors[index];
    decoded.Palette.push_back({entry.Red, entry.Green, entry.Blue});
  }
  for (int image = 0; image < gif->ImageCount; ++image) {
    const SavedImage& saved = gif->SavedImages[image];
    std::vector<TColour> pixels;
    // The pixel count comes from the frame's own descriptor, so a frame smaller than the screen
    // yields fewer pixels, and SamePixels then reports it different.
    for (int at = 0; at < saved.ImageDesc.Width * saved.ImageDesc.Height; ++at)
      pixels.push_back(decoded.Palette.at(saved.RasterBits[at]));
    decoded.Frames.push_back(pixels);
    GraphicsControlBlock timing;
    decoded.Delays.push_back(DGifSavedExtensionToGCB(gif, image, &timing) == GIF_OK ? timing.DelayTime : -1);
    // giflib keeps an application extension as a name block followed by its data block, so each
    // block is paired with the next; in the NETSCAPE2.0 loop sub-block (first byte 1), a loop
    // count of 0 in the next two bytes means forever.
    for (int block = 0; block + 1 < saved.ExtensionBlockCount; ++block) {
      const ExtensionBlock& name = saved.ExtensionBlocks[block];
      const ExtensionBlock& data = saved.ExtensionBlocks[block + 1];
      if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
          std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1)
        decoded.LoopsForEver = data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

inline bool SameColour(TColour a, TColour b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

// A picture's pixels row by row, as a decoded frame holds them.
inline std::vector<TColour> PixelsOf(const TImage& image) {
  std::vector<TColour> pixels;
  for (std::int32_t row = 0; row < image.Height(); ++row)
    for (std::int32_t column = 0; column < image.Width(); ++column) {
      // Rows hold three bytes a pixel in blue, green, red order, so they are read back reversed
      // into TColour.
      const std::uint8_t* pixel = image.ScanLine(row) + 3 * column;
      pixels.push_back({pixel[2], pixel[1], pixel[0]});
    }
  return pixels;
}

inline bool SamePixels(const std::vector<TColour>& a, const std::vector<TColour>& b) {
  // The size check comes first because std::equal with three iterators reads b only for a's
  // length.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameColour);
}
