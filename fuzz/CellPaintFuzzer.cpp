// SPDX-License-Identifier: GPL-3.0-or-later
// A cell painted as the runs paint it, with the shortcut for cells of a few
// pixels, against the same cell painted in full: on any corners, view and
// picture beneath, both must leave the same bytes, record the same
// primitives and raise the same fault.
//
// Input: a byte of choices (bit 0 the light, bit 1 the marker colour in
// front, bit 2 white behind, bit 3 a perspective view instead of the one
// straight down at one unit a pixel, bit 4 a record of the primitives),
// then the values: the twelve coordinates of the corners and, for the
// perspective view, its two angles, distance and window half-width. A
// value byte below 32 picks an edge value from a table, one below 0xF0 a
// multiple of 1/8 from -8 to 17.875, and any other takes the next eight
// bytes as the bits of a double. Each byte after the values gives a pixel
// of the 16 x 12 picture beneath, from the run's colours and the marker
// colour.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/FloatingPointFault.h"
#include "fuzz/FuzzCheck.h"
#include "graphics/Projection.h"
#include "render/Facet.h"

namespace {

constexpr double EdgeValues[] = {
    0.0, -0.0, 0.5, -0.5, 1.5, 15.5, 16.0, 11.5, 12.0, 1e-300, 1e-25, 1e75, -1e75, 1e76, 1e150, -1e150,
    1e160, 1e300, -1e300, 2147483647.5, 4294967296.0, -2147483648.5, 1e-8, 0.49999999999999994,
    std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 30.0, 25.0, 15.0,
    7.0};
static_assert(std::size(EdgeValues) == 32);

class TReader {
public:
  TReader(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

  double Value() {
    if (At >= Size) return 0.0;
    const std::uint8_t code = Data[At++];
    if (code < 32) return EdgeValues[code];
    if (code < 0xF0) return (code - 96) / 8.0;
    double value = 0.0;
    if (At + sizeof value > Size) return 0.0;
    std::memcpy(&value, Data + At, sizeof value);
    At += sizeof value;
    return value;
  }

  // The next byte, or none left.
  int Byte() { return At < Size ? Data[At++] : -1; }

private:
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
};

constexpr std::int32_t Width = 16;
constexpr std::int32_t Height = 12;

// Straight down onto the plane z = 0: (x, y, 0) lands on column x and row
// Height - 1 - y.
void LookStraightDown(TDraw3D& view) {
  view.Eye = {0, 0, 1000};
  view.Normal = {0, 0, 1};
  view.Proj[0][0] = 1;
  view.Proj[1][1] = 1;
  view.KX = 1;
  view.KY = 1;
  view.QY = Height - 1;
}

struct TPainting {
  std::vector<std::uint8_t> Bytes;
  std::vector<TPaintedPrimitive> Primitives;
  std::string Fault = "no fault";
};

using TPaint = void (*)(TDraw3D&, TPoint3D, TPoint3D, TPoint3D, TPoint3D, TFacetColours);

TPainting Paint(TPaint paint, TDraw3D view, bool recorded, const TPoint3D (&corner)[4],
                TFacetColours colours) {
  TPainting painting;
  TPaintRecord record;
  view.Record = recorded ? &record : nullptr;
  try {
    paint(view, corner[0], corner[1], corner[2], corner[3], colours);
  } catch (const TFloatingPointFault& fault) {
    painting.Fault = fault.what();
  }
  painting.Bytes.assign(view.Image.Bits(),
                        view.Image.Bits() + view.Image.BytesPerLine() * static_cast<std::size_t>(Height));
  painting.Primitives = record.Primitives;
  return painting;
}

bool SamePrimitives(const std::vector<TPaintedPrimitive>& a, const std::vector<TPaintedPrimitive>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(TPaintedPrimitive)) != 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choices = data[0];
  TReader input(data + 1, size - 1);

  TDraw3D view;
  view.SetImageSize(Width, Height);
  view.ClearImage(BackgroundColour);
  view.Light = (choices & 1) != 0;
  TFacetColours colours;
  if ((choices & 2) != 0) colours.Front = MarkerColour;
  if ((choices & 4) != 0) colours.Back = {255, 255, 255};
  const bool recorded = (choices & 16) != 0;

  TPoint3D corner[4];
  for (TPoint3D& point : corner) point = {input.Value(), input.Value(), input.Value()};
  if ((choices & 8) != 0) {
    const double alfa = input.Value();
    const double beta = input.Value();
    const double dist = input.Value();
    const double half = input.Value();
    try {
      view.SetView(alfa, beta, dist);
      view.SetWindow(-half, half, -half, half);
    } catch (const TFloatingPointFault&) {
      return 0;
    }
  } else {
    LookStraightDown(view);
  }

  constexpr TColour Beneath[] = {BackgroundColour, FrontColour, BackColour, EdgeColour, MarkerColour};
  for (std::int32_t y = 0; y < Height; ++y) {
    std::uint8_t* row = view.Image.ScanLine(y);
    for (std::int32_t x = 0; x < Width; ++x) {
      const int byte = input.Byte();
      if (byte < 0) break;
      const TColour colour = Beneath[byte % 5];
      row[3 * x] = colour.Blue;
      row[3 * x + 1] = colour.Green;
      row[3 * x + 2] = colour.Red;
    }
  }

  const TPainting full = Paint(PaintCellInFull, view, recorded, corner, colours);
  const TPainting fast = Paint(PaintCell, view, recorded, corner, colours);
  FUZZ_REQUIRE(fast.Fault == full.Fault);
  FUZZ_REQUIRE(fast.Bytes == full.Bytes);
  FUZZ_REQUIRE(SamePrimitives(fast.Primitives, full.Primitives));
  return 0;
}
