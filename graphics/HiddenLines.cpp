// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/HiddenLines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "graphics/Projection.h"

// The visibility is decided in the picture plane with a third coordinate W,
// the factor by which the central projection scales p - Eye onto the
// picture plane. W is the reciprocal of the depth up to a constant, and so
// it varies linearly over the picture across any plane in space: along an
// edge's image and across a triangle's image, W is interpolated exactly as
// the column and the row are. Every test below is then the sign of a
// function linear in the edge's parameter, and cuts the edge at an exact
// point.

namespace {

// A point's image: column, row and W; Valid when all are numbers and the
// point lies in front of the eye.
struct TImagePoint {
  double X = 0.0;
  double Y = 0.0;
  double W = 0.0;
  bool Valid = false;
};

TImagePoint ImageOf(const TDraw3D& view, TPoint3D p) {
  TImagePoint image;
  view.ScreenCoordinates(p, image.X, image.Y);
  const TPoint3D eye = view.Eye;
  const TPoint3D normal = view.Normal;
  const double num = -(normal.x * eye.x) - normal.y * eye.y - normal.z * eye.z;
  const double den = (p.x - eye.x) * normal.x + (p.y - eye.y) * normal.y + (p.z - eye.z) * normal.z;
  image.W = num / den;
  image.Valid = std::isfinite(image.X) && std::isfinite(image.Y) && std::isfinite(image.W) && image.W > 0;
  return image;
}

struct TBox {
  double XMin = 0.0;
  double XMax = 0.0;
  double YMin = 0.0;
  double YMax = 0.0;
};

TBox BoxOf(const TImagePoint* points, int count) {
  TBox box{points[0].X, points[0].X, points[0].Y, points[0].Y};
  for (int i = 1; i < count; ++i) {
    box.XMin = std::min(box.XMin, points[i].X);
    box.XMax = std::max(box.XMax, points[i].X);
    box.YMin = std::min(box.YMin, points[i].Y);
    box.YMax = std::max(box.YMax, points[i].Y);
  }
  return box;
}

bool Overlap(const TBox& a, const TBox& b) {
  return a.XMin <= b.XMax && b.XMin <= a.XMax && a.YMin <= b.YMax && b.YMin <= a.YMax;
}

// A triangle that can hide: its points, and the box and the greatest W of
// its image, for the quick rejections. Triangles that hide nothing (a
// corner not in front of the eye, or seen edge-on) are left out.
struct THider {
  std::array<int, 3> Points{};
  TBox Box;
  double WMax = 0.0;
};

// A square grid of buckets over the picture, each holding the hiders whose
// box reaches into it, nearest first (by their greatest W), so that a walk
// through a bucket ends at the first hider too far off to matter.
// Positions beyond the picture count as its border buckets: a box and a
// range that overlap still overlap when both are so clamped, so nothing is
// missed off the picture, it is only found slower.
class TBuckets {
public:
  TBuckets(const std::vector<THider>& hiders, double width, double height) {
    // Buckets about as large as the hiders, so that each holds a few.
    double extent = 0.0;
    for (const THider& hider : hiders)
      extent += std::min(std::max(hider.Box.XMax - hider.Box.XMin, hider.Box.YMax - hider.Box.YMin),
                         std::max(width, height));
    const double mean = hiders.empty() ? 1.0 : extent / static_cast<double>(hiders.size());
    SetSize(std::max({mean, std::max(width, height) / MaxBuckets, 0.25}), width, height);
    // A few hiders whose images reach over the picture (points close to the
    // eye's plane) would lie in every bucket; larger buckets keep the lists
    // within a bound, and only the time grows.
    const double budget = 16.0 * static_cast<double>(hiders.size()) + 65536.0;
    while (Entries(hiders) > budget && (Columns > 1 || Rows > 1)) SetSize(2 * Size, width, height);

    std::vector<int> counts(static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows) + 1, 0);
    ForEachBucket(hiders, [&](int bucket, int) { ++counts[static_cast<std::size_t>(bucket) + 1]; });
    for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    Start = counts;
    Items.resize(static_cast<std::size_t>(counts.back()));
    ForEachBucket(hiders, [&](int bucket, int hider) {
      Items[static_cast<std::size_t>(counts[static_cast<std::size_t>(bucket)]++)] = {
          hiders[static_cast<std::size_t>(hider)].WMax, hider};
    });
    for (std::size_t bucket = 0; bucket + 1 < Start.size(); ++bucket)
      std::sort(Items.begin() + Start[bucket], Items.begin() + Start[bucket + 1],
                [](const TItem& a, const TItem& b) { return a.WMax > b.WMax; });
  }

  // Calls visit(hider) for every hider in the buckets the box reaches
  // whose greatest W is above `wMin`, a hider once for each bucket it lies
  // in.
  template <typename TVisit>
  void ForEachNear(const TBox& box, double wMin, TVisit&& visit) const {
    const int x0 = Column(box.XMin), x1 = Column(box.XMax);
    const int y0 = Row(box.YMin), y1 = Row(box.YMax);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const std::size_t bucket = static_cast<std::size_t>(y) * static_cast<std::size_t>(Columns) +
                                   static_cast<std::size_t>(x);
        for (auto i = static_cast<std::size_t>(Start[bucket]);
             i < static_cast<std::size_t>(Start[bucket + 1]) && Items[i].WMax > wMin; ++i)
          visit(Items[i].Hider);
      }
  }

private:
  // Enough buckets for the finest mesh a picture shows, few enough to fit.
  static constexpr double MaxBuckets = 2048.0;

  void SetSize(double size, double width, double height) {
    Size = size;
    Columns = std::max(1, static_cast<int>(std::ceil(width / Size)));
    Rows = std::max(1, static_cast<int>(std::ceil(height / Size)));
  }

  // The places the hiders take in all buckets.
  double Entries(const std::vector<THider>& hiders) const {
    double entries = 0.0;
    for (const THider& hider : hiders)
      entries += static_cast<double>(Column(hider.Box.XMax) - Column(hider.Box.XMin) + 1) *
                 static_cast<double>(Row(hider.Box.YMax) - Row(hider.Box.YMin) + 1);
    return entries;
  }

  int Clamped(double position, int count) const {
    return static_cast<int>(std::clamp(std::floor(position / Size), 0.0, static_cast<double>(count - 1)));
  }
  int Column(double x) const { return Clamped(x, Columns); }
  int Row(double y) const { return Clamped(y, Rows); }

  template <typename TVisit>
  void ForEachBucket(const std::vector<THider>& hiders, TVisit&& visit) const {
    for (std::size_t h = 0; h < hiders.size(); ++h) {
      const TBox& box = hiders[h].Box;
      const int x0 = Column(box.XMin), x1 = Column(box.XMax);
      const int y0 = Row(box.YMin), y1 = Row(box.YMax);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) visit(y * Columns + x, static_cast<int>(h));
    }
  }

  double Size = 1.0;
  int Columns = 1;
  int Rows = 1;
  std::vector<int> Start;
  // A hider in a bucket, with its greatest W at hand for the walk.
  struct TItem {
    double WMax = 0.0;
    int Hider = 0;
  };
  std::vector<TItem> Items;
};

std::vector<THider> HidersOf(const TLineScene& scene, const std::vector<TImagePoint>& images) {
  std::vector<THider> hiders;
  hiders.reserve(scene.Triangles.size());
  for (const std::array<int, 3>& triangle : scene.Triangles) {
    const TImagePoint corner[3] = {images[static_cast<std::size_t>(triangle[0])],
                                   images[static_cast<std::size_t>(triangle[1])],
                                   images[static_cast<std::size_t>(triangle[2])]};
    if (!(corner[0].Valid && corner[1].Valid && corner[2].Valid)) continue;
    const double area =
        (corner[1].X - corner[0].X) * (corner[2].Y - corner[0].Y) - (corner[2].X - corner[0].X) * (corner[1].Y - corner[0].Y);
    if (area == 0.0) continue;
    hiders.push_back({triangle, BoxOf(corner, 3), std::max({corner[0].W, corner[1].W, corner[2].W})});
  }
  return hiders;
}

// Narrows [low, high] to where f0 + u (f1 - f0) >= 0; false when nothing is
// left.
bool Narrow(double f0, double f1, double& low, double& high) {
  if (f0 < 0 && f1 < 0) return false;
  if (f0 < 0) low = std::max(low, f0 / (f0 - f1));
  if (f1 < 0) high = std::min(high, f0 / (f0 - f1));
  return low < high;
}

// The interval of the edge a to b (parameter u from 0 to 1 along its image)
// that lies inside the hider's image and behind its plane, if any.
bool HiddenInterval(const TImagePoint& a, const TImagePoint& b, const TImagePoint (&corner)[3], double& low,
                    double& high) {
  // Coordinates relative to the first corner keep the products small, and
  // with them their rounding.
  const TImagePoint& origin = corner[0];
  const double cx[3] = {0.0, corner[1].X - origin.X, corner[2].X - origin.X};
  const double cy[3] = {0.0, corner[1].Y - origin.Y, corner[2].Y - origin.Y};
  const double ends[2][2] = {{a.X - origin.X, a.Y - origin.Y}, {b.X - origin.X, b.Y - origin.Y}};
  const double signedArea = cx[1] * cy[2] - cx[2] * cy[1];
  const double sign = signedArea > 0 ? 1.0 : -1.0;
  const double area = signedArea * sign;

  // At each end, the three barycentric weights times the area: the edge
  // functions of the sides opposite the corners. Where all three are
  // positive the edge is inside the hider's image.
  double weight[2][3];
  low = 0.0;
  high = 1.0;
  for (int k = 0; k < 3; ++k) {
    const int i = (k + 1) % 3;
    const int j = (k + 2) % 3;
    for (int end = 0; end < 2; ++end)
      weight[end][k] = sign * ((cx[j] - cx[i]) * (ends[end][1] - cy[i]) - (cy[j] - cy[i]) * (ends[end][0] - cx[i]));
    if (!Narrow(weight[0][k], weight[1][k], low, high)) return false;
  }
  // From the weights, the hider's W against the edge's own, times the
  // area, at each end.
  const double edgeW[2] = {a.W, b.W};
  double nearer[2];
  for (int end = 0; end < 2; ++end)
    nearer[end] = weight[end][0] * corner[0].W + weight[end][1] * corner[1].W + weight[end][2] * corner[2].W -
                  (1.0 + DepthTolerance) * area * edgeW[end];
  return Narrow(nearer[0], nearer[1], low, high);
}

bool Owns(const THider& hider, const std::array<int, 2>& edge) {
  const auto has = [&hider](int point) {
    return hider.Points[0] == point || hider.Points[1] == point || hider.Points[2] == point;
  };
  return has(edge[0]) && has(edge[1]);
}

TLinePiece PieceOf(const TImagePoint& a, const TImagePoint& b, double from, double to, int edge) {
  const auto at = [&](double u, double TImagePoint::*coordinate) {
    if (u <= 0.0) return a.*coordinate;
    if (u >= 1.0) return b.*coordinate;
    return a.*coordinate + u * (b.*coordinate - a.*coordinate);
  };
  return {at(from, &TImagePoint::X), at(from, &TImagePoint::Y), at(to, &TImagePoint::X), at(to, &TImagePoint::Y),
          edge};
}

// The pieces of [0, 1] that no hidden interval covers, of `length` pixels
// in all; `hidden` is sorted on the way.
void AppendVisible(std::vector<std::pair<double, double>>& hidden, const TImagePoint& a, const TImagePoint& b,
                   double length, int edge, std::vector<TLinePiece>& pieces) {
  std::sort(hidden.begin(), hidden.end());
  double from = 0.0;
  for (const auto& [low, high] : hidden) {
    if ((low - from) * length >= ShortestPiece) pieces.push_back(PieceOf(a, b, from, low, edge));
    from = std::max(from, high);
  }
  if ((1.0 - from) * length >= ShortestPiece) pieces.push_back(PieceOf(a, b, from, 1.0, edge));
}

}  // namespace

std::vector<TLinePiece> VisiblePieces(const TLineScene& scene, const TDraw3D& view) {
  std::vector<TImagePoint> images(scene.Points.size());
  for (std::size_t i = 0; i < scene.Points.size(); ++i) images[i] = ImageOf(view, scene.Points[i]);
  const std::vector<THider> hiders = HidersOf(scene, images);
  const TBuckets buckets(hiders, view.Image.Width(), view.Image.Height());

  // Pixel (0, 0) takes the positions from -0.5 to 0.5.
  const TBox picture{-0.5, view.Image.Width() - 0.5, -0.5, view.Image.Height() - 0.5};
  std::vector<TLinePiece> pieces;
  pieces.reserve(scene.Edges.size());
  // The last edge each hider was tried against: a hider lies in several
  // buckets, and is tried once an edge.
  std::vector<int> triedFor(hiders.size(), -1);
  std::vector<std::pair<double, double>> hidden;
  for (std::size_t e = 0; e < scene.Edges.size(); ++e) {
    const std::array<int, 2>& edge = scene.Edges[e];
    const TImagePoint ends[2] = {images[static_cast<std::size_t>(edge[0])],
                                 images[static_cast<std::size_t>(edge[1])]};
    const TImagePoint& a = ends[0];
    const TImagePoint& b = ends[1];
    if (!a.Valid || !b.Valid) continue;
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    if (length < ShortestPiece) continue;
    const TBox box = BoxOf(ends, 2);
    if (!Overlap(box, picture)) continue;
    const double wMin = std::min(a.W, b.W);
    hidden.clear();
    // A hider nowhere nearer than the edge's farther end hides nothing of
    // it.
    buckets.ForEachNear(box, wMin, [&](int h) {
      if (triedFor[static_cast<std::size_t>(h)] == static_cast<int>(e)) return;
      triedFor[static_cast<std::size_t>(h)] = static_cast<int>(e);
      const THider& hider = hiders[static_cast<std::size_t>(h)];
      if (!Overlap(hider.Box, box) || Owns(hider, edge)) return;
      const TImagePoint corner[3] = {images[static_cast<std::size_t>(hider.Points[0])],
                                     images[static_cast<std::size_t>(hider.Points[1])],
                                     images[static_cast<std::size_t>(hider.Points[2])]};
      double low = 0.0;
      double high = 1.0;
      if (HiddenInterval(a, b, corner, low, high) && (high - low) * length >= ShortestPiece)
        hidden.emplace_back(low, high);
    });
    AppendVisible(hidden, a, b, length, static_cast<int>(e), pieces);
  }
  return pieces;
}
