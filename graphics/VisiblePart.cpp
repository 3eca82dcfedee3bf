// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/VisiblePart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>


namespace {

// Half a unit of the page, in samples: how far an outline or a line
// reaches from its path.
constexpr double Reach = 0.5 * CoverageSamples;

// Primitives painted between two looks at the progress.
constexpr std::size_t ProgressStride = 16384;

// The bands of rows painted side by side: enough for the workers to share
// the work evenly, few enough that passing over the primitives outside a
// band costs little.
constexpr std::int32_t Bands = 8;

// How far a line's square caps reach beyond its ends, diagonally.
const double LineMargin = Reach * std::sqrt(2.0);

struct TSamplePoint {
  double x = 0.0;
  double y = 0.0;
};

TSamplePoint operator-(TSamplePoint p, TSamplePoint q) { return {p.x - q.x, p.y - q.y}; }

double Dot(TSamplePoint p, TSamplePoint q) { return p.x * q.x + p.y * q.y; }

// A recorded position on the page, in samples.
TSamplePoint OnPage(TScreenPoint p) {
  return {(static_cast<double>(p.x) + 0.5) * CoverageSamples, (static_cast<double>(p.y) + 0.5) * CoverageSamples};
}

double SquaredDistanceToSegment(TSamplePoint p, TSamplePoint a, TSamplePoint b) {
  const TSamplePoint along = b - a;
  const double length2 = Dot(along, along);
  const double t = length2 > 0.0 ? std::clamp(Dot(p - a, along) / length2, 0.0, 1.0) : 0.0;
  const TSamplePoint off = p - TSamplePoint{a.x + t * along.x, a.y + t * along.y};
  return Dot(off, off);
}

// The samples whose centres lie in [low, high] along one axis, within
// [0, count).
std::pair<std::int32_t, std::int32_t> SampleRange(double low, double high, std::int32_t count) {
  const double first = std::max(std::ceil(low - 0.5), 0.0);
  const double last = std::min(std::floor(high - 0.5), static_cast<double>(count) - 1.0);
  if (!(first <= last)) return {0, -1};
  return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
}

// Whether a sample lies within Reach of a triangle. A triangle of no area
// is its three sides; one with area is tested against the lines of its
// sides first, which settles all samples but those within Reach outside
// them, where the distance to the sides decides (the rounded corners).
class TTriangleCover {
public:
  TTriangleCover(TSamplePoint a, TSamplePoint b, TSamplePoint c) : Corner{a, b, c} {
    const double area2 = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area2 < 0.0) std::swap(Corner[1], Corner[2]);
    Flat = area2 == 0.0;
    for (int i = 0; i < 3 && !Flat; ++i) {
      const TSamplePoint side = Corner[(i + 1) % 3] - Corner[i];
      const double length = std::sqrt(Dot(side, side));
      Outward[i] = {side.y / length, -side.x / length};
    }
  }

  // The lines of the sides, moved out by Reach: the shape lies within.
  template <typename TRegion>
  void AddSides(TRegion& region) const {
    for (int i = 0; i < 3 && !Flat; ++i)
      region.Add(Outward[i].x, Outward[i].y, Dot(Outward[i], Corner[i]) + Reach);
  }

  bool operator()(TSamplePoint p) const {
    if (!Flat) {
      double beyond = Dot(Outward[0], p - Corner[0]);
      beyond = std::max(beyond, Dot(Outward[1], p - Corner[1]));
      beyond = std::max(beyond, Dot(Outward[2], p - Corner[2]));
      if (beyond <= 0.0) return true;
      if (beyond > Reach) return false;
    }
    const double nearest = std::min({SquaredDistanceToSegment(p, Corner[0], Corner[1]),
                                     SquaredDistanceToSegment(p, Corner[1], Corner[2]),
                                     SquaredDistanceToSegment(p, Corner[2], Corner[0])});
    return nearest <= Reach * Reach;
  }

private:
  TSamplePoint Corner[3];
  TSamplePoint Outward[3];  // unit normals of the sides, pointing out
  bool Flat = false;
};

// A half-plane A x + B y <= C.
struct THalfPlane {
  double A = 0.0;
  double B = 0.0;
  double C = 0.0;
};

// A convex region given by up to seven half-planes, and what it gives each
// row of samples: the span between the first and the last sample centre
// inside.
class TConvexRegion {
public:
  void Add(double a, double b, double c) { Planes[Count++] = {a, b, c}; }

  // The half-planes of the bounding box of `corners`, widened by `margin`.
  void AddBox(const TSamplePoint* corners, int count, double margin) {
    double left = corners[0].x;
    double right = left;
    double top = corners[0].y;
    double bottom = top;
    for (int i = 1; i < count; ++i) {
      left = std::min(left, corners[i].x);
      right = std::max(right, corners[i].x);
      top = std::min(top, corners[i].y);
      bottom = std::max(bottom, corners[i].y);
    }
    Add(-1.0, 0.0, margin - left);
    Add(1.0, 0.0, right + margin);
    Top = top - margin;
    Bottom = bottom + margin;
  }

  double Top = 0.0;
  double Bottom = 0.0;

  // Empty (first > last) when no sample centre of the row lies inside.
  std::pair<std::int32_t, std::int32_t> RowSpan(double y, std::int32_t columns) const {
    double low = 0.0;
    double high = static_cast<double>(columns);
    for (int i = 0; i < Count; ++i) {
      const THalfPlane& plane = Planes[i];
      const double rest = plane.C - plane.B * y;
      if (plane.A > 0.0)
        high = std::min(high, rest / plane.A);
      else if (plane.A < 0.0)
        low = std::max(low, rest / plane.A);
      else if (rest < 0.0)
        return {0, -1};
    }
    return SampleRange(low, high, columns);
  }

private:
  THalfPlane Planes[7];
  int Count = 0;
};

// The rows of samples one worker paints, from First to Last.
struct TRows {
  std::int32_t First = 0;
  std::int32_t Last = -1;
};

// Gives `owner` to the samples of each row's span that `covers`: the span
// of a convex region holding the shape, trimmed at both ends to the
// shape's own span, as a convex shape covers all samples between.
template <typename TCover>
void Paint(TSampleOwners& page, TRows band, const TConvexRegion& region, const TCover& covers, std::uint32_t owner) {
  const auto [top, bottom] = SampleRange(region.Top, region.Bottom, page.Rows);
  for (std::int32_t y = std::max(top, band.First); y <= std::min(bottom, band.Last); ++y) {
    const double centreY = y + 0.5;
    auto [x0, x1] = region.RowSpan(centreY, page.Columns);
    while (x0 <= x1 && !covers(TSamplePoint{x0 + 0.5, centreY})) ++x0;
    while (x1 > x0 && !covers(TSamplePoint{x1 + 0.5, centreY})) --x1;
    std::uint32_t* row = page.Owners.data() + static_cast<std::ptrdiff_t>(y) * page.Columns;
    std::fill(row + x0, row + x1 + 1, owner);
  }
}

// A triangle's region: the lines of its sides moved out by Reach, and its
// bounding box widened by Reach, which cuts the spikes of sharp corners.
void PaintTriangle(TSampleOwners& page, TRows band, const TSamplePoint (&corners)[3], std::uint32_t owner) {
  const TTriangleCover covers(corners[0], corners[1], corners[2]);
  TConvexRegion region;
  region.AddBox(corners, 3, Reach);
  covers.AddSides(region);
  Paint(page, band, region, covers, owner);
}

// A line's stroke is its region exactly: the rectangle Reach either side of
// the segment and Reach beyond its ends; a line of no length lies along the
// x axis.
void PaintLine(TSampleOwners& page, TRows band, const TSamplePoint (&ends)[3], std::uint32_t owner) {
  const TSamplePoint along = ends[1] - ends[0];
  const double length = std::sqrt(Dot(along, along));
  const TSamplePoint unit = length > 0.0 ? TSamplePoint{along.x / length, along.y / length} : TSamplePoint{1.0, 0.0};
  const TSamplePoint across{-unit.y, unit.x};
  const double start = Dot(unit, ends[0]);
  const double middle = Dot(across, ends[0]);
  TConvexRegion region;
  region.AddBox(ends, 2, LineMargin);
  region.Add(-unit.x, -unit.y, Reach - start);
  region.Add(unit.x, unit.y, start + length + Reach);
  region.Add(across.x, across.y, middle + Reach);
  region.Add(-across.x, -across.y, Reach - middle);
  Paint(page, band, region, [](TSamplePoint) { return true; }, owner);
}

// Paints the part of a primitive within the band's rows; one wholly
// outside them is passed over before any set-up.
void PaintPrimitive(TSampleOwners& page, TRows band, const TPaintedPrimitive& primitive, std::uint32_t owner) {
  const TSamplePoint corners[3] = {OnPage(primitive.Points[0]), OnPage(primitive.Points[1]),
                                   OnPage(primitive.Points[2])};
  const double top = std::min({corners[0].y, corners[1].y, corners[2].y}) - LineMargin;
  const double bottom = std::max({corners[0].y, corners[1].y, corners[2].y}) + LineMargin;
  if (bottom < band.First || top > band.Last + 1) return;
  if (primitive.Kind == TPaintedPrimitive::TKind::Triangle)
    PaintTriangle(page, band, corners, owner);
  else
    PaintLine(page, band, corners, owner);
}

}  // namespace

std::optional<TSampleOwners> PaintSampleOwners(const TPaintRecord& record, const TShareProgress& progress,
                                               const TSideBySide& sideBySide) {
  TSampleOwners page;
  page.Columns = std::max(record.Width, 0) * CoverageSamples;
  page.Rows = std::max(record.Height, 0) * CoverageSamples;
  page.Owners.assign(static_cast<std::size_t>(page.Columns) * static_cast<std::size_t>(page.Rows), 0);
  // Bands of rows are painted side by side, each by all primitives in
  // their order, which gives every sample the owner it gets one by one.
  // The progress is heard between chunks of primitives, on the calling
  // thread.
  const std::int32_t bandRows = std::max<std::int32_t>(CoverageSamples, (page.Rows + Bands - 1) / Bands);
  const std::size_t count = record.Primitives.size();
  for (std::size_t first = 0; first < count; first += ProgressStride) {
    if (progress && !progress(static_cast<double>(first) / static_cast<double>(count))) return std::nullopt;
    const std::size_t end = std::min(count, first + ProgressStride);
    RunSideBySide(sideBySide, Bands, [&](int band) {
      const TRows rows{band * bandRows, std::min(page.Rows, (band + 1) * bandRows) - 1};
      for (std::size_t i = first; i < end; ++i)
        PaintPrimitive(page, rows, record.Primitives[i], static_cast<std::uint32_t>(i + 1));
    });
  }
  return page;
}

std::optional<TPaintRecord> VisiblePart(const TPaintRecord& record, const TShareProgress& progress,
                                        const TSideBySide& sideBySide) {
  const std::optional<TSampleOwners> page = PaintSampleOwners(record, progress, sideBySide);
  if (!page) return std::nullopt;
  std::vector<bool> owns(record.Primitives.size() + 1, false);
  for (const std::uint32_t owner : page->Owners) owns[owner] = true;
  TPaintRecord visible;
  visible.Clear(record.Width, record.Height, record.Background);
  for (std::size_t i = 0; i < record.Primitives.size(); ++i)
    if (owns[i + 1]) visible.Primitives.push_back(record.Primitives[i]);
  return visible;
}
