// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/DepthPieces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

using TPiece = TDepthPieces::TPiece;
using TSource = TDepthPieces::TSource;

// Points this near a plane, in pixels of the scaled space, lie on it: far
// above the rounding of the single-precision positions the corners come
// from, far below anything a picture shows.
constexpr double OnPlane = 1e-4;
// A part of the tree of this many pieces or fewer is split by the
// triangles' planes only, after its pieces that overlap no other are
// painted.
constexpr std::size_t FewPieces = 64;
// A plane along t is taken when it cuts at most a sixteenth of the
// pieces, or the part has more than ManyPieces.
constexpr std::size_t MostCutOf = 16;
constexpr std::size_t ManyPieces = 512;
// The triangles' planes tried for a split, spread over the part: the one
// that cuts the fewest pieces splits it.
constexpr std::size_t Candidates = 8;
constexpr long long ProgressEvery = 4096;

double Distance(const double (&plane)[4], const double (&p)[3]) {
  return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
}

int SideOf(double distance) { return distance > OnPlane ? 1 : (distance < -OnPlane ? -1 : 0); }

enum class TPlacement { Below, On, Above, Across };

TPlacement Place(const TPiece& piece, const double (&plane)[4]) {
  bool above = false;
  bool below = false;
  for (const auto& corner : piece.Corner) {
    const int side = SideOf(Distance(plane, corner));
    above = above || side > 0;
    below = below || side < 0;
  }
  if (above && below) return TPlacement::Across;
  if (above) return TPlacement::Above;
  return below ? TPlacement::Below : TPlacement::On;
}

TPiece Triangle(const double (&a)[3], const double (&b)[3], const double (&c)[3], bool ab, bool bc, bool ca,
                std::int32_t source) {
  TPiece piece{};
  std::copy(a, a + 3, piece.Corner[0]);
  std::copy(b, b + 3, piece.Corner[1]);
  std::copy(c, c + 3, piece.Corner[2]);
  piece.Source = source;
  piece.Drawn = static_cast<std::uint8_t>((ab ? 1 : 0) | (bc ? 2 : 0) | (ca ? 4 : 0));
  return piece;
}

// A piece across the plane cut into its part above and its part below, each
// a triangle or a four-cornered part split into two along a diagonal. The
// sides along the piece's own sides keep their drawing; the cut and the
// diagonal are not drawn.
void Cut(const TPiece& piece, const double (&plane)[4], std::vector<TPiece>& above, std::vector<TPiece>& below) {
  double distance[3];
  int side[3];
  for (int k = 0; k < 3; ++k) {
    distance[k] = Distance(plane, piece.Corner[k]);
    side[k] = SideOf(distance[k]);
  }
  for (const int keep : {1, -1}) {
    double corner[4][3];
    bool drawn[4];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
      const int next = (k + 1) % 3;
      const bool sideDrawn = ((piece.Drawn >> k) & 1) != 0;
      const int here = side[k] * keep;
      const int there = side[next] * keep;
      if (here >= 0) {
        std::copy(piece.Corner[k], piece.Corner[k] + 3, corner[count]);
        // Towards a corner that is cut away, the side goes on along the
        // piece's side only from a corner off the plane.
        drawn[count++] = sideDrawn && (there >= 0 || here > 0);
      }
      if (here * there < 0) {
        const double f = distance[k] / (distance[k] - distance[next]);
        for (int i = 0; i < 3; ++i)
          corner[count][i] = piece.Corner[k][i] + f * (piece.Corner[next][i] - piece.Corner[k][i]);
        drawn[count++] = sideDrawn && there > 0;
      }
    }
    std::vector<TPiece>& part = keep > 0 ? above : below;
    part.push_back(Triangle(corner[0], corner[1], corner[2], drawn[0], drawn[1], count == 3 && drawn[2], piece.Source));
    if (count == 4) part.push_back(Triangle(corner[0], corner[2], corner[3], false, drawn[2], drawn[3], piece.Source));
  }
}

struct TBox {
  double Left;
  double Right;
  double Top;
  double Bottom;
};

TBox BoxOf(const TPiece& piece) {
  TBox box{piece.Corner[0][0], piece.Corner[0][0], piece.Corner[0][1], piece.Corner[0][1]};
  for (const auto& corner : piece.Corner) {
    box.Left = std::min(box.Left, corner[0]);
    box.Right = std::max(box.Right, corner[0]);
    box.Top = std::min(box.Top, corner[1]);
    box.Bottom = std::max(box.Bottom, corner[1]);
  }
  return box;
}

// Whether the two pieces' images share more than their outlines: no side
// of either separates them by more than a touch. A side of no length
// separates nothing, so pieces that have collapsed to a point count as
// overlapping whatever they touch.
bool Overlap(const TPiece& a, const TPiece& b) {
  for (const TPiece* piece : {&a, &b}) {
    for (int k = 0; k < 3; ++k) {
      const double* p = piece->Corner[k];
      const double* q = piece->Corner[(k + 1) % 3];
      const double across[2] = {p[1] - q[1], q[0] - p[0]};
      const double length = std::hypot(across[0], across[1]);
      if (!(length > 0)) continue;
      double lowA = std::numeric_limits<double>::infinity();
      double highA = -lowA;
      double lowB = lowA;
      double highB = highA;
      for (int i = 0; i < 3; ++i) {
        const double onA = a.Corner[i][0] * across[0] + a.Corner[i][1] * across[1];
        const double onB = b.Corner[i][0] * across[0] + b.Corner[i][1] * across[1];
        lowA = std::min(lowA, onA);
        highA = std::max(highA, onA);
        lowB = std::min(lowB, onB);
        highB = std::max(highB, onB);
      }
      const double touch = OnPlane * length;
      if (highA <= lowB + touch || highB <= lowA + touch) return false;
    }
  }
  return true;
}

double ImageArea(const TPiece& piece) {
  const double* a = piece.Corner[0];
  const double* b = piece.Corner[1];
  const double* c = piece.Corner[2];
  return 0.5 * std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}

bool Finite(const TDepthCorner& corner) {
  return std::isfinite(corner.Position.x) && std::isfinite(corner.Position.y) && std::isfinite(corner.Nearness);
}

// The side of the triangle (a, b, c) with the ends p and q, either way
// round; -1 for none.
int SideWith(const TDepthPrimitive& triangle, int p, int q) {
  const int corner[3] = {triangle.A, triangle.B, triangle.C};
  for (int k = 0; k < 3; ++k) {
    const int from = corner[k];
    const int to = corner[(k + 1) % 3];
    if ((from == p && to == q) || (from == q && to == p)) return k;
  }
  return -1;
}

// A part of the tree still to be split, or pieces to be painted as they
// stand.
struct TTask {
  std::vector<TPiece> Pieces;
  bool AsTheyStand = false;
};

// The walk over the tree, painting as it goes.
class TOrder {
public:
  TOrder(const std::vector<TSource>& sources, long long limit, long long made,
         const std::function<void(const TDepthPiece&)>& paint, const TShareProgress& progress, double totalArea)
      : Sources(sources), Limit(limit), Made(made), PaintPiece(paint), Progress(progress), TotalArea(totalArea) {}

  TPieceOrderEnd Run(std::vector<TPiece> pieces) {
    if (Progress && !Progress(0.0)) return TPieceOrderEnd::Stopped;
    Tasks.push_back({std::move(pieces), false});
    while (!Tasks.empty()) {
      TTask task = std::move(Tasks.back());
      Tasks.pop_back();
      if (!Split(task)) return End;
    }
    if (Progress && !Progress(Share())) return TPieceOrderEnd::Stopped;
    return TPieceOrderEnd::Done;
  }

  long long Painted = 0;

private:
  // Splits a part of the tree into the tasks it leaves, or paints it;
  // false when the painting ends.
  bool Split(TTask& task) {
    std::vector<TPiece>& pieces = task.Pieces;
    if (task.AsTheyStand || pieces.size() <= 1) return PaintAll(pieces);
    if (pieces.size() > FewPieces) {
      if (SplitAlongT(pieces)) return Counted();
    } else if (!PaintLoners(pieces)) {
      return false;
    }
    if (pieces.size() <= 1) return PaintAll(pieces);
    SplitByTriangle(pieces);
    return Counted();
  }

  bool Counted() {
    if (Made <= Limit) return true;
    End = TPieceOrderEnd::TooManyPieces;
    return false;
  }

  // A plane along t through the middle of the pieces' centres, across one
  // of the image's axes, whichever cuts fewer pieces; none when it cuts too
  // many. Neither side hides anything of the other.
  bool SplitAlongT(std::vector<TPiece>& pieces) {
    double plane[4] = {0, 0, 0, 0};
    std::size_t across = pieces.size() + 1;
    for (int axis = 0; axis < 2; ++axis) {
      Centres.clear();
      for (const TPiece& piece : pieces)
        Centres.push_back((piece.Corner[0][axis] + piece.Corner[1][axis] + piece.Corner[2][axis]) / 3);
      const auto middle = Centres.begin() + static_cast<std::ptrdiff_t>(Centres.size() / 2);
      std::nth_element(Centres.begin(), middle, Centres.end());
      double tried[4] = {0, 0, 0, -*middle};
      tried[axis] = 1;
      std::size_t cuts = 0;
      for (const TPiece& piece : pieces) cuts += Place(piece, tried) == TPlacement::Across;
      if (cuts < across) {
        across = cuts;
        std::copy(tried, tried + 4, plane);
      }
    }
    // A large part is split all the same: split by the triangles' planes,
    // it would take a pass over it for every few pieces.
    if (across * MostCutOf > pieces.size() && pieces.size() <= ManyPieces) return false;
    TTask upper;
    TTask lower;
    for (const TPiece& piece : pieces) {
      switch (Place(piece, plane)) {
      case TPlacement::Above: upper.Pieces.push_back(piece); break;
      case TPlacement::Below:
      case TPlacement::On: lower.Pieces.push_back(piece); break;
      case TPlacement::Across: Cut(piece, plane, upper.Pieces, lower.Pieces); break;
      }
    }
    // Each side holds fewer pieces than the part, or the split is not
    // taken: a walk of such splits ends.
    if (upper.Pieces.size() >= pieces.size() || lower.Pieces.size() >= pieces.size()) return false;
    Made += static_cast<long long>(upper.Pieces.size() + lower.Pieces.size()) - static_cast<long long>(pieces.size());
    std::vector<TPiece>().swap(pieces);
    Tasks.push_back(std::move(upper));
    Tasks.push_back(std::move(lower));
    return true;
  }

  // Paints the pieces whose images overlap no other piece of the part: no
  // order among the rest concerns them.
  bool PaintLoners(std::vector<TPiece>& pieces) {
    Boxes.clear();
    for (const TPiece& piece : pieces) Boxes.push_back(BoxOf(piece));
    const auto overlapping = [&](std::size_t i) {
      for (std::size_t j = 0; j < pieces.size(); ++j) {
        if (j == i) continue;
        const TBox& a = Boxes[i];
        const TBox& b = Boxes[j];
        if (a.Right <= b.Left + OnPlane || b.Right <= a.Left + OnPlane || a.Bottom <= b.Top + OnPlane ||
            b.Bottom <= a.Top + OnPlane)
          continue;
        if (Overlap(pieces[i], pieces[j])) return true;
      }
      return false;
    };
    Lone.assign(pieces.size(), false);
    for (std::size_t i = 0; i < pieces.size(); ++i) Lone[i] = !overlapping(i);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (!Lone[i]) {
        pieces[kept++] = pieces[i];
      } else if (!PaintOne(pieces[i])) {
        return false;
      }
    }
    pieces.resize(kept);
    return true;
  }

  // The plane of one of the pieces' triangles, the one of those tried that
  // cuts the fewest pieces; the far side, the pieces on the plane from the
  // greatest rank to the smallest, and the near side then wait their turn.
  // The pieces of the chosen triangle lie on its plane, so each side holds
  // fewer pieces than the part.
  void SplitByTriangle(std::vector<TPiece>& pieces) {
    const std::size_t chosen = ChooseSplitter(pieces);
    if (chosen == pieces.size()) {
      // Only triangles too thin to have a plane: they cover no area to
      // hide anything by.
      SortByRank(pieces);
      Tasks.push_back({std::move(pieces), true});
      return;
    }
    const double(&plane)[4] = Sources[static_cast<std::size_t>(pieces[chosen].Source)].Plane;
    TTask above;
    TTask on{{}, true};
    TTask below;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      switch (i == chosen ? TPlacement::On : Place(pieces[i], plane)) {
      case TPlacement::Above: above.Pieces.push_back(pieces[i]); break;
      case TPlacement::Below: below.Pieces.push_back(pieces[i]); break;
      case TPlacement::On: on.Pieces.push_back(pieces[i]); break;
      case TPlacement::Across: {
        const std::size_t before = above.Pieces.size() + below.Pieces.size();
        Cut(pieces[i], plane, above.Pieces, below.Pieces);
        Made += static_cast<long long>(above.Pieces.size() + below.Pieces.size() - before) - 1;
        break;
      }
      }
    }
    std::vector<TPiece>().swap(pieces);
    SortByRank(on.Pieces);
    // The eye looks along t from its far positive end: it is on the side
    // the normal's t points to.
    const bool eyeAbove = plane[2] >= 0;
    Tasks.push_back(std::move(eyeAbove ? above : below));
    Tasks.push_back(std::move(on));
    Tasks.push_back(std::move(eyeAbove ? below : above));
  }

  std::size_t ChooseSplitter(const std::vector<TPiece>& pieces) const {
    std::size_t best = pieces.size();
    std::size_t fewestCuts = 0;
    const auto tryPiece = [&](std::size_t i) {
      const TSource& source = Sources[static_cast<std::size_t>(pieces[i].Source)];
      if (!source.HasPlane) return;
      std::size_t cuts = 0;
      for (const TPiece& piece : pieces) cuts += Place(piece, source.Plane) == TPlacement::Across;
      if (best == pieces.size() || cuts < fewestCuts) {
        best = i;
        fewestCuts = cuts;
      }
    };
    const std::size_t tries = std::min(Candidates, pieces.size());
    for (std::size_t k = 0; k < tries; ++k) tryPiece(k * pieces.size() / tries);
    for (std::size_t i = 0; i < pieces.size() && best == pieces.size(); ++i)
      if (Sources[static_cast<std::size_t>(pieces[i].Source)].HasPlane) best = i;
    return best;
  }

  void SortByRank(std::vector<TPiece>& pieces) const {
    std::stable_sort(pieces.begin(), pieces.end(), [this](const TPiece& a, const TPiece& b) {
      return Sources[static_cast<std::size_t>(a.Source)].Rank > Sources[static_cast<std::size_t>(b.Source)].Rank;
    });
  }

  bool PaintAll(const std::vector<TPiece>& pieces) {
    for (const TPiece& piece : pieces)
      if (!PaintOne(piece)) return false;
    return true;
  }

  bool PaintOne(const TPiece& piece) {
    const TSource& source = Sources[static_cast<std::size_t>(piece.Source)];
    TDepthPiece out;
    for (int k = 0; k < 3; ++k) {
      out.Corners[k] = {static_cast<float>(piece.Corner[k][0]), static_cast<float>(piece.Corner[k][1])};
      out.Drawn[k] = ((piece.Drawn >> k) & 1) != 0;
      out.LineColours[k] = source.LineColours[k];
    }
    out.Filled = source.Filled;
    out.Colour = source.Colour;
    out.Triangle = piece.Source;
    PaintPiece(out);
    if (source.Filled) PaintedArea += ImageArea(piece);
    if (++Painted % ProgressEvery == 0 && Progress && !Progress(Share())) {
      End = TPieceOrderEnd::Stopped;
      return false;
    }
    return true;
  }

  double Share() const { return TotalArea > 0 ? std::min(1.0, PaintedArea / TotalArea) : 0.0; }

  const std::vector<TSource>& Sources;
  long long Limit;
  long long Made;
  const std::function<void(const TDepthPiece&)>& PaintPiece;
  const TShareProgress& Progress;
  double TotalArea;
  double PaintedArea = 0.0;
  TPieceOrderEnd End = TPieceOrderEnd::Stopped;
  std::vector<TTask> Tasks;
  std::vector<double> Centres;
  std::vector<TBox> Boxes;
  std::vector<bool> Lone;
};

// The nearness scaled, and moved, so that its range spans as many units as
// the wider side of the corners' image: a plane's distances then weigh
// depth about as they weigh pixels. A range too small to scale leaves every
// corner at depth 0.
void ScaleDepth(std::vector<TPiece>& pieces) {
  double low[3];
  double high[3];
  std::fill(low, low + 3, std::numeric_limits<double>::infinity());
  std::fill(high, high + 3, -std::numeric_limits<double>::infinity());
  for (const TPiece& piece : pieces)
    for (const auto& corner : piece.Corner)
      for (int i = 0; i < 3; ++i) {
        low[i] = std::min(low[i], corner[i]);
        high[i] = std::max(high[i], corner[i]);
      }
  const double width = std::max(high[0] - low[0], high[1] - low[1]);
  // Halved first, as the range of two finite values can pass the largest
  // double.
  const double halfRange = high[2] * 0.5 - low[2] * 0.5;
  double scale = halfRange > 0 ? (width > 0 ? width : 1.0) * 0.5 / halfRange : 0.0;
  if (!std::isfinite(scale)) scale = 0.0;
  for (TPiece& piece : pieces)
    for (auto& corner : piece.Corner) corner[2] = (corner[2] * 0.5 - low[2] * 0.5) * scale;
}

// The plane of a triangle, unless it is thinner than a point on a plane may
// be off it.
void SetPlane(TSource& source, const TPiece& piece) {
  const double* a = piece.Corner[0];
  const double* b = piece.Corner[1];
  const double* c = piece.Corner[2];
  const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double ac[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double bc[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
  const double normal[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                            ab[0] * ac[1] - ab[1] * ac[0]};
  const double length = std::hypot(normal[0], normal[1], normal[2]);
  const double longest = std::max({std::hypot(ab[0], ab[1], ab[2]), std::hypot(ac[0], ac[1], ac[2]),
                                   std::hypot(bc[0], bc[1], bc[2])});
  // The height over the longest side is length / longest.
  source.HasPlane = source.Filled && std::isfinite(length) && length > OnPlane * longest;
  if (!source.HasPlane) return;
  for (int i = 0; i < 3; ++i) source.Plane[i] = normal[i] / length;
  source.Plane[3] = -(source.Plane[0] * a[0] + source.Plane[1] * a[1] + source.Plane[2] * a[2]);
}

}  // namespace

void TDepthPieces::Add(const TDepthGroup& group) {
  const auto addSource = [&](const TDepthCorner& a, const TDepthCorner& b, const TDepthCorner& c, TColour colour,
                             bool filled) {
    TSource source{};
    source.Colour = colour;
    source.Rank = group.Rank;
    source.Filled = filled;
    Sources.push_back(source);
    TPiece piece{};
    const TDepthCorner* corner[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
      piece.Corner[k][0] = static_cast<double>(corner[k]->Position.x);
      piece.Corner[k][1] = static_cast<double>(corner[k]->Position.y);
      piece.Corner[k][2] = corner[k]->Nearness;
    }
    piece.Source = static_cast<std::int32_t>(Sources.size() - 1);
    Pieces.push_back(piece);
  };
  const auto usable = [&](const TDepthPrimitive& primitive) {
    return Finite(group.Corners[primitive.A]) && Finite(group.Corners[primitive.B]) &&
           (!primitive.Triangle || Finite(group.Corners[primitive.C]));
  };
  // The pieces of the group's triangles, by the number of the primitive.
  PieceOf.assign(static_cast<std::size_t>(group.Count), -1);
  for (int i = 0; i < group.Count; ++i) {
    const TDepthPrimitive& primitive = group.Primitives[i];
    if (!primitive.Triangle || !usable(primitive)) continue;
    PieceOf[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(Pieces.size());
    addSource(group.Corners[primitive.A], group.Corners[primitive.B], group.Corners[primitive.C], primitive.Colour,
              true);
  }
  for (int i = 0; i < group.Count; ++i) {
    const TDepthPrimitive& line = group.Primitives[i];
    if (line.Triangle || !usable(line)) continue;
    const auto owns = [&](int j) {
      return PieceOf[static_cast<std::size_t>(j)] >= 0 && SideWith(group.Primitives[j], line.A, line.B) >= 0;
    };
    int owner = -1;
    for (int j = i - 1; j >= 0 && owner < 0; --j)
      if (owns(j)) owner = j;
    for (int j = i + 1; j < group.Count && owner < 0; ++j)
      if (owns(j)) owner = j;
    if (owner < 0) {
      addSource(group.Corners[line.A], group.Corners[line.B], group.Corners[line.B], line.Colour, false);
      Pieces.back().Drawn = 1;
      Sources.back().LineColours[0] = line.Colour;
      continue;
    }
    const int side = SideWith(group.Primitives[owner], line.A, line.B);
    TPiece& piece = Pieces[static_cast<std::size_t>(PieceOf[static_cast<std::size_t>(owner)])];
    piece.Drawn = static_cast<std::uint8_t>(piece.Drawn | (1 << side));
    Sources[static_cast<std::size_t>(piece.Source)].LineColours[side] = line.Colour;
  }
}

TPieceOrderEnd TDepthPieces::Paint(const std::function<void(const TDepthPiece&)>& paint,
                                   const TShareProgress& progress) {
  std::vector<TPiece> pieces = std::move(Pieces);
  Pieces.clear();
  ScaleDepth(pieces);
  double totalArea = 0.0;
  for (const TPiece& piece : pieces) {
    TSource& source = Sources[static_cast<std::size_t>(piece.Source)];
    SetPlane(source, piece);
    if (source.Filled) totalArea += ImageArea(piece);
  }
  TOrder order(Sources, Limit, static_cast<long long>(pieces.size()), paint, progress, totalArea);
  const TPieceOrderEnd end = order.Run(std::move(pieces));
  PaintedPieces = order.Painted;
  return end;
}

void RecordPiece(const TDepthPiece& piece, TPaintRecord& record) {
  if (piece.Filled) record.Triangle(piece.Corners[0], piece.Corners[1], piece.Corners[2], piece.Colour);
  for (int k = 0; k < 3; ++k)
    if (piece.Drawn[k]) record.Line(piece.Corners[k], piece.Corners[(k + 1) % 3], piece.LineColours[k]);
}
