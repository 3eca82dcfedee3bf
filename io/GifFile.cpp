// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/GifFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

// Every palette has exactly this many entries. A GIF index byte reaches each of them, matching the
// 8 bits of colour resolution given to EGifPutScreenDesc.
constexpr int PaletteSize = 256;

// A pixel's colour as one number, 0xRRGGBB.
using TPackedColour = std::uint32_t;

// Pixels are stored blue, green, red, so the bytes are reversed into 0xRRGGBB: bytes {0x10, 0x20,
// 0x30} give 0x302010.
TPackedColour KeyOf(const std::uint8_t* bgr) {
  return (TPackedColour{bgr[2]} << 16) | (TPackedColour{bgr[1]} << 8) | TPackedColour{bgr[0]};
}

// The inverse of KeyOf: each cast keeps the low byte of its shift.
TColour ColourOf(TPackedColour key) {
  return {static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
}

// The first frame's colours, the most common first, equal counts by value.
std::vector<TColour> ColoursByUse(const TImage& frame) {
  // Counts are long long so that no frame's pixel count can overflow them.
  std::unordered_map<TPackedColour, long long> uses;
  for (std::int32_t row = 0; row < frame.Height(); ++row) {
    const std::uint8_t* pixel = frame.ScanLine(row);
    // Each pixel is three bytes of the scan line.
    for (std::int32_t column = 0; column < frame.Width(); ++column, pixel += 3) ++uses[KeyOf(pixel)];
  }
  std::vector<std::pair<TPackedColour, long long>> ranked(uses.begin(), uses.end());
  // Ties are broken by packed value, so the order does not depend on the unordered_map's iteration
  // order.
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::vector<TColour> colours;
  for (const auto& [key, count] : ranked) colours.push_back(ColourOf(key));
  return colours;
}

// The palette: the first frame's colours as far as they go, then the
// largest even colour cube the free slots hold, then a grey ramp.
std::vector<TColour> PaletteFor(const TImage& first) {
  std::vector<TColour> palette = ColoursByUse(first);
  // Only the 256 most used colours are kept. Rarer ones are later matched by Nearest.
  if (palette.size() > PaletteSize) palette.resize(PaletteSize);
  const int free = PaletteSize - static_cast<int>(palette.size());
  int side = 0;
  while (side < 6 && (side + 1) * (side + 1) * (side + 1) <= free) ++side;
  const auto level = [](int step, int steps) {
    // Spreads the steps evenly over 0 to 255 (six steps give 0, 51, 102, 153, 204, 255). A single
    // step gives 128.
    return static_cast<std::uint8_t>(steps <= 1 ? 128 : std::lround(255.0 * step / (steps - 1)));
  };
  for (int red = 0; red < side; ++red)
    for (int green = 0; green < side; ++green)
      for (int blue = 0; blue < side; ++blue)
        palette.push_back({level(red, side), level(green, side), level(blue, side)});
  // The greys fill what remains, so the palette always ends with exactly PaletteSize entries.
  // GifMakeMapObject reads that many. In the 100-colour example this is 31 greys.
  const int greys = PaletteSize - static_cast<int>(palette.size());
  for (int grey = 0; grey < greys; ++grey) {
    const std::uint8_t value = level(grey, greys);
    palette.push_back({value, value, value});
  }
  return palette;
}

// The index of the palette's nearest colour, the first of equally near ones.
GifPixelType Nearest(const std::vector<TColour>& palette, TPackedColour key) {
  const TColour colour = ColourOf(key);
  std::size_t best = 0;
  // -1 marks that no entry has been measured yet. Distances are squared RGB differences, so they
  // are never negative.
  long bestDistance = -1;
  for (std::size_t index = 0; index < palette.size(); ++index) {
    const long red = long{palette[index].Red} - colour.Red;
    const long green = long{palette[index].Green} - colour.Green;
    const long blue = long{palette[index].Blue} - colour.Blue;
    const long distance = red * red + green * green + blue * blue;
    if (bestDistance < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
      // An exact match cannot be beaten. First-frame colours stop here within the first entries.
      if (distance == 0) break;
    }
  }
  return static_cast<GifPixelType>(best);
}

// giflib's output callback. UserData is the Bytes string given to EGifOpen in Start, and returning
// the full count reports every byte as written.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
  return count;
}

std::string GifProblem(const char* what, int error) {
  const char* reason = GifErrorString(error);
  // A null reason string falls back to a fixed text.
  return std::string("cannot encode the GIF ") + what + ": " + (reason != nullptr ? reason : "unknown reason");
}

}  // namespace

// giflib's encoder writing into the bytes of the file, and the palette's
// index of every colour met so far.
struct TGifAnimation::TEncoder {
  std::string Bytes;
  // Owned here and closed by the destructor while still open. Finish closes it itself and sets
  // this to null, so it is never closed twice.
  GifFileType* Gif = nullptr;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // Caches Nearest across all frames, so each distinct colour is searched once per animation.
  std::unordered_map<TPackedColour, GifPixelType> Indices;
  // One row of palette indices, sized once to the width and reused for every row of every frame.
  std::vector<GifPixelType> Line;

  ~TEncoder() {
    int error = 0;
    if (Gif != nullptr) EGifCloseFile(Gif, &error);
  }
};

TGifAnimation::TGifAnimation(int framesPerSecond) : FramesPerSecond(framesPerSecond) {
  // The error is kept in Failure, so Add and Finish refuse at once and DelayOf never divides by an
  // out-of-range rate.
  if (framesPerSecond < 1 || framesPerSecond > MaxFramesPerSecond) Failure = "cannot encode the GIF: frames per second out of range";
}

TGifAnimation::~TGifAnimation() = default;

int TGifAnimation::DelayOf(long long index) const {
  // start(k) is k/fps seconds rounded to the nearest hundredth. At 30 fps the starts are 0, 3, 7,
  // 10, giving delays 3, 4, 3: every three frames take exactly 10 hundredths.
  const auto start = [this](long long frame) { return (frame * 100 + FramesPerSecond / 2) / FramesPerSecond; };
  return static_cast<int>(start(index + 1) - start(index));
}

bool TGifAnimation::Start(const TImage& first, std::string& problem) {
  // The palette is fixed by the first frame and never changes afterwards.
  Colours = PaletteFor(first);
  Encoder = std::make_unique<TEncoder>();
  Encoder->Width = first.Width();
  Encoder->Height = first.Height();
  Encoder->Line.resize(static_cast<std::size_t>(first.Width()));
  int error = 0;
  Encoder->Gif = EGifOpen(&Encoder->Bytes, AppendBytes, &error);
  if (Encoder->Gif == nullptr) {
    problem = GifProblem("file", error);
    return false;
  }
  // Selects GIF89, which the graphics control and application extensions written below need.
  EGifSetGifVersion(Encoder->Gif, true);
  std::vector<GifColorType> entries;
  for (const TColour& colour : Colours) entries.push_back({colour.Red, colour.Green, colour.Blue});
  ColorMapObject* const map = GifMakeMapObject(PaletteSize, entries.data());
  if (map == nullptr) {
    problem = GifProblem("palette", E_GIF_ERR_NOT_ENOUGH_MEM);
    return false;
  }
  // The global colour map with 8 bits of resolution and background index 0. The loop extension
  // follows it, before any frame.
  const int described = EGifPutScreenDesc(Encoder->Gif, first.Width(), first.Height(), 8, 0, map);
  GifFreeMapObject(map);
  // The application block that makes viewers loop for ever (a count of 0).
  static const GifByteType LoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType LoopForEver[] = {1, 0, 0};
  if (described == GIF_ERROR || EGifPutExtensionLeader(Encoder->Gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(Encoder->Gif, sizeof LoopName, LoopName) == GIF_ERROR ||
      EGifPutExtensionBlock(Encoder->Gif, sizeof LoopForEver, LoopForEver) == GIF_ERROR ||
      EGifPutExtensionTrailer(Encoder->Gif) == GIF_ERROR) {
    problem = GifProblem("file", Encoder->Gif->Error);
    return false;
  }
  return true;
}

bool TGifAnimation::Add(const TImage& frame, std::string& problem) {
  // Failure is sticky: once set, every later call returns the same reason.
  if (!Failure.empty()) {
    problem = Failure;
    return false;
  }
  // The first frame starts the encoder, so it is the frame that fixes the palette.
  if (Encoder == nullptr && !Start(frame, problem)) {
    Failure = problem;
    return false;
  }
  if (frame.Width() != Encoder->Width || frame.Height() != Encoder->Height) {
    // Frames + 1 is the 1-based number of the rejected frame.
    Failure = problem = "cannot encode the GIF: frame " + std::to_string(Frames + 1) + " is " +
                        std::to_string(frame.Width()) + " x " + std::to_string(frame.Height()) + ", the first " +
                        std::to_string(Encoder->Width) + " x " + std::to_string(Encoder->Height);
    return false;
  }
  GifFileType* const gif = Encoder->Gif;
  // No disposal and no transparency: each frame covers the whole screen, so it replaces the
  // previous one.
  GraphicsControlBlock timing{DISPOSE_DO_NOT, false, DelayOf(Frames), NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  const auto length = static_cast<int>(EGifGCBToExtension(&timing, extension));
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension) == GIF_ERROR ||
      EGifPutImageDesc(gif, 0, 0, frame.Width(), frame.Height(), false, nullptr) == GIF_ERROR) {
    Failure = problem = GifProblem("frame", gif->Error);
    return false;
  }
  for (std::int32_t row = 0; row < frame.Height(); ++row) {
    const std::uint8_t* pixel = frame.ScanLine(row);
    // Pictures come in runs of one colour: the last lookup serves a run.
    TPackedColour lastKey = 0;
    GifPixelType lastIndex = 0;
    bool hasLast = false;
    for (std::int32_t column = 0; column < frame.Width(); ++column, pixel += 3) {
      const TPackedColour key = KeyOf(pixel);
      if (!hasLast || key != lastKey) {
        // try_emplace inserts a placeholder, and only a colour seen for the first time calls
        // Nearest.
        auto [at, added] = Encoder->Indices.try_emplace(key, GifPixelType{0});
        if (added) at->second = Nearest(Colours, key);
        lastKey = key;
        lastIndex = at->second;
        hasLast = true;
      }
      Encoder->Line[static_cast<std::size_t>(column)] = lastIndex;
    }
    if (EGifPutLine(gif, Encoder->Line.data(), frame.Width()) == GIF_ERROR) {
      Failure = problem = GifProblem("frame", gif->Error);
      return false;
    }
  }
  // Frames counts the encoded frames, and DelayOf(Frames) times the next one.
  ++Frames;
  return true;
}

bool TGifAnimation::Finish(std::string& bytes, std::string& problem) {
  if (!Failure.empty()) {
    problem = Failure;
    return false;
  }
  if (Encoder == nullptr) {
    problem = "cannot encode the GIF: no frames";
    return false;
  }
  int error = 0;
  // Closing writes the file's end into Bytes through AppendBytes. Gif is set to null even on
  // error, so the destructor does not close it again.
  const int closed = EGifCloseFile(Encoder->Gif, &error);
  Encoder->Gif = nullptr;
  if (closed == GIF_ERROR) {
    Failure = problem = GifProblem("file", error);
    return false;
  }
  bytes = std::move(Encoder->Bytes);
  Encoder.reset();
  // A finished animation refuses further Add and Finish calls with this reason.
  Failure = "cannot encode the GIF: the animation has ended";
  return true;
}
