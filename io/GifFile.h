// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Colour.h"
#include "graphics/Image.h"

// An animated GIF, made frame by frame in memory through giflib: every frame
// the size of the first, shown for 1/fps of a second (delays in hundredths,
// rounded so that frame k starts at k/fps to the hundredth), looping for
// ever.
//
// The animation has one palette of 256 colours, fixed by the first frame:
// its colours in the order of how many pixels take them (the most common
// first, equal counts by colour value), so that a first frame of at most 256
// colours comes out exactly; the slots it leaves free hold an even colour
// cube and a grey ramp for the colours later frames bring. Every pixel takes
// the palette's nearest colour. Only the encoded frames are kept, so an
// animation of thousands of frames takes the memory of its file.
class TGifAnimation {
public:
  // `framesPerSecond` from 1 to MaxFramesPerSecond.
  explicit TGifAnimation(int framesPerSecond);
  ~TGifAnimation();
  TGifAnimation(const TGifAnimation&) = delete;
  TGifAnimation& operator=(const TGifAnimation&) = delete;

  // Encodes the next frame; false, with the reason in `problem`, for a frame
  // of another size or one giflib cannot encode (the animation then takes no
  // more frames).
  bool Add(const TImage& frame, std::string& problem);
  // Ends the animation and gives the file's bytes; false, with the reason,
  // for an animation without frames or one that failed.
  bool Finish(std::string& bytes, std::string& problem);

  // The palette, once the first frame has fixed it.
  const std::vector<TColour>& Palette() const { return Colours; }

  static constexpr int MaxFramesPerSecond = 100;

private:
  struct TEncoder;
  bool Start(const TImage& first, std::string& problem);
  // The hundredths of a second frame `index` is shown.
  int DelayOf(long long index) const;

  int FramesPerSecond;
  long long Frames = 0;
  std::vector<TColour> Colours;
  std::unique_ptr<TEncoder> Encoder;
  std::string Failure;
};
