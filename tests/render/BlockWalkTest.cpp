// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/FloatingPointFault.h"
#include "expr/Compile.h"
#include "graphics/Draw3D.h"
#include "render/BlockWalk.h"
#include "render/Workers.h"
#include "tests/render/RunWatch.h"
#include "tests/support/PointByPointWalk.h"

namespace {

// Everything a walk hands its visits, to the bit, and how it ended.
struct TWalkRecord {
  std::vector<std::uint64_t> Bits;  // r, s, x, y and z of every point taken, corners included
  long long Visits = 0;
  long long WentAround = 0;
  TWalkEnd End = TWalkEnd::Completed;
  TMessage Message = TMessage::None;
  std::string Fault;
  std::uint64_t EndR = 0;
  std::uint64_t EndS = 0;
  std::vector<std::uint64_t> LastPoint;  // the point as the second walk left it
};

void Record(TWalkRecord& record, const TDraw3D& view, TPoint3D point) {
  for (const double value : {view.R, view.S, point.x, point.y, point.z})
    record.Bits.push_back(std::bit_cast<std::uint64_t>(value));
}

struct TWalkScene {
  const char* Name;
  const char* RovX;
  const char* RovY;
  const char* RovZ;
  double R1;
  double R2;
  int SegmR;
  double S1;
  double S2;
  int SegmS;
};

// A Point visit goes around its cell where this holds, as a Layers slab
// goes around the cells in the slab: about one visit in eight, scattered,
// for the walks' own checks.
constexpr double ScatteredAround = 0.92;
bool GoesAround(TPoint3D point, double above = ScatteredAround) {
  return std::fabs(std::sin(1e3 * (point.x + point.y + point.z))) > above;
}

// A screened walk (WalkSurfaceScreened) whose visits do nothing but where
// GoesAround(point, Above) holds, and the screen that says so of a block.
struct TScreening {
  double Above;
  TBlockWalk::TScreen Screen() const {
    return [above = Above](const TPoint3D* points, int count, char* passOver) {
      for (int i = 0; i < count; ++i) passOver[i] = GoesAround(points[i], above) ? 0 : 1;
    };
  }
};

// Walks the scene's grid as the runs walk it: every visit of a Cell walk
// goes around its cell, a Point walk goes around where GoesAround says. A
// screened walk records only the visits that go around, the ones the walk
// in blocks stops at.
TWalkRecord WalkScene(TSurfaceWalk& walk, const TWalkScene& scene, TVisitShape shape,
                      const TScreening* screening = nullptr) {
  TRunParameters parameters;
  EXPECT_EQ(CompileExpression(scene.RovX, parameters.CodeX), TMessage::None);
  EXPECT_EQ(CompileExpression(scene.RovY, parameters.CodeY), TMessage::None);
  EXPECT_EQ(CompileExpression(scene.RovZ, parameters.CodeZ), TMessage::None);
  TDraw3D view;
  view.R1 = scene.R1;
  view.R2 = scene.R2;
  view.DR = (scene.R2 - scene.R1) / scene.SegmR;
  view.S1 = scene.S1;
  view.S2 = scene.S2;
  view.DS = (scene.S2 - scene.S1) / scene.SegmS;
  TWalkRecord record;
  TPoint3D point;
  walk.Prepare(parameters);
  // Two walks in turn, as a run makes them, the second after the first
  // stopped wherever it did.
  for (int pass = 0; pass < 2; ++pass) {
    try {
      TPoint3D corners[3];
      const auto visit = [&] {
        const bool around = shape == TVisitShape::Cell ||
                            GoesAround(point, screening ? screening->Above : ScatteredAround);
        if (screening && !around) return true;
        ++record.Visits;
        Record(record, view, point);
        if (!around) return true;
        ++record.WentAround;
        record.Message = walk.GoAround(view, {&corners[0], &corners[1], &corners[2]});
        // A failing corner leaves the corners from it on unset.
        if (record.Message != TMessage::None) return false;
        for (const TPoint3D& corner : corners) Record(record, view, corner);
        return true;
      };
      record.End = screening
                       ? WalkSurfaceScreened(walk, view, screening->Screen(), point, record.Message, visit)
                       : WalkSurface(walk, view, shape, false, point, record.Message, visit);
    } catch (const TFloatingPointFault& fault) {
      record.Fault = fault.what();
    }
  }
  record.EndR = std::bit_cast<std::uint64_t>(view.R);
  record.EndS = std::bit_cast<std::uint64_t>(view.S);
  record.LastPoint = {std::bit_cast<std::uint64_t>(point.x), std::bit_cast<std::uint64_t>(point.y),
                      std::bit_cast<std::uint64_t>(point.z)};
  return record;
}

constexpr const char* TorusX = "sin(r)*(4+2*cos(s))";
constexpr const char* TorusY = "cos(r)*(4+2*cos(s))";
constexpr const char* TorusZ = "2*sin(s)";

// Grids below the program's grain of 2048 points and well above it, walks
// that leave their plan, and formulas that fail far into the grid, after
// the blocks have grown to the most they hold.
const TWalkScene Scenes[] = {
    {"torus below the grain", TorusX, TorusY, TorusZ, 0, 6.28, 30, 0, 6.28, 20},
    {"torus above the grain", TorusX, TorusY, TorusZ, 0, 6.28, 150, 0, 6.28, 120},
    {"cells whose corners do not lead back", "r", "s", "sin(r)", 0.1, 1000.1, 97, -3, 1000, 101},
    {"message late in x", "sqrt(sin(40*s)+100*(3-r))", TorusY, TorusZ, 0, 6.28, 97, 0, 6.28, 61},
    {"message in z in the last rows", TorusX, TorusY, "ln(6.2-r)", 0, 6.28, 120, 0, 6.28, 90},
    {"overflow late in y", TorusX, "exp(100*r)", TorusZ, 0, 8, 120, 0, 6.28, 90},
    {"overflow at the first point", "exp(1000+r)", TorusY, TorusZ, 0, 8, 120, 0, 6.28, 90},
};

class TBlockWalkAgainstPlain : public ::testing::TestWithParam<TWalkScene> {};

TEST_P(TBlockWalkAgainstPlain, HandsOutThePointsAndTheFailureOfThePlainWalk) {
  const TWalkScene& scene = GetParam();
  for (const TVisitShape shape : {TVisitShape::Point, TVisitShape::Cell}) {
    TPointByPointWalk plainWalk;
    const TWalkRecord plain = WalkScene(plainWalk, scene, shape);
    for (const TThreading& threading : Threadings) {
      SCOPED_TRACE(std::string(shape == TVisitShape::Point ? "Point visits, " : "Cell visits, ") +
                   threading.Name);
      const TWorkers workers(threading.Threads, threading.Grain);
      TBlockWalk blocks(workers);
      const TWalkRecord ahead = WalkScene(blocks, scene, shape);
      EXPECT_EQ(ahead.Visits, plain.Visits);
      EXPECT_EQ(ahead.WentAround, plain.WentAround);
      EXPECT_TRUE(ahead.Bits == plain.Bits) << "a visit was handed other points";
      EXPECT_EQ(ahead.End, plain.End);
      EXPECT_EQ(ahead.Message, plain.Message);
      EXPECT_EQ(ahead.Fault, plain.Fault);
      EXPECT_EQ(ahead.EndR, plain.EndR);
      EXPECT_EQ(ahead.EndS, plain.EndS);
    }
  }
}

// A screened walk leaves out only the visits that do nothing: where the
// visits go around one cell in eight, one in a few hundred (blocks wholly
// passed over, and the walk ending among passed points), or nowhere.
TEST_P(TBlockWalkAgainstPlain, ScreenedHandsOutThePointsItKeepsAndTheFailureOfThePlainWalk) {
  const TWalkScene& scene = GetParam();
  for (const double above : {ScatteredAround, 0.99999, 2.0}) {
    const TScreening screening{above};
    TPointByPointWalk plainWalk;
    const TWalkRecord plain = WalkScene(plainWalk, scene, TVisitShape::Point, &screening);
    for (const TThreading& threading : Threadings) {
      SCOPED_TRACE(std::string("around above ") + std::to_string(above) + ", " + threading.Name);
      const TWorkers workers(threading.Threads, threading.Grain);
      TBlockWalk blocks(workers);
      const TWalkRecord ahead = WalkScene(blocks, scene, TVisitShape::Point, &screening);
      EXPECT_EQ(ahead.Visits, plain.Visits);
      EXPECT_EQ(ahead.WentAround, plain.WentAround);
      EXPECT_TRUE(ahead.Bits == plain.Bits) << "a visit was handed other points";
      EXPECT_EQ(ahead.End, plain.End);
      EXPECT_EQ(ahead.Message, plain.Message);
      EXPECT_EQ(ahead.Fault, plain.Fault);
      EXPECT_EQ(ahead.EndR, plain.EndR);
      EXPECT_EQ(ahead.EndS, plain.EndS);
      // A failing point leaves the point as far as its evaluation came.
      if (plain.End == TWalkEnd::Completed && plain.Fault.empty()) {
        EXPECT_EQ(ahead.LastPoint, plain.LastPoint);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TBlockWalkAgainstPlain, ::testing::ValuesIn(Scenes),
                         [](const ::testing::TestParamInfo<TWalkScene>& scene) {
                           std::string name;
                           for (const char* c = scene.param.Name; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The scenes are worth their names only if the plain walks end as named.
TEST(BlockWalkScenes, EndAsTheirNamesSay) {
  const auto walk = [](int scene, TVisitShape shape) {
    TPointByPointWalk plain;
    return WalkScene(plain, Scenes[scene], shape);
  };
  EXPECT_LT(walk(0, TVisitShape::Point).Visits, 2 * 2048);
  EXPECT_EQ(walk(1, TVisitShape::Point).End, TWalkEnd::Completed);
  EXPECT_GT(walk(1, TVisitShape::Point).Visits, 4 * 2 * 2048);
  // Going around a cell of the third scene moves the point, so the plans
  // made ahead are dropped.
  const TWalkRecord offPlan = walk(2, TVisitShape::Point);
  EXPECT_GT(offPlan.WentAround, 100);
  EXPECT_EQ(offPlan.End, TWalkEnd::Completed);
  for (const TVisitShape shape : {TVisitShape::Point, TVisitShape::Cell}) {
    const TWalkRecord rootMessage = walk(3, shape);
    EXPECT_NE(rootMessage.Message, TMessage::None);
    EXPECT_GT(rootMessage.Visits, 2 * 2048) << "each walk fails after its blocks have grown";
    const TWalkRecord lnMessage = walk(4, shape);
    EXPECT_NE(lnMessage.Message, TMessage::None);
    EXPECT_GT(lnMessage.Visits, 2 * 5 * 2048);
    const TWalkRecord overflow = walk(5, shape);
    EXPECT_EQ(overflow.Fault, "Floating point overflow");
    EXPECT_GT(overflow.Visits, 4 * 2048) << "the first walk fails far into the grid";
    EXPECT_EQ(walk(6, shape).Fault, "Floating point overflow");
    EXPECT_EQ(walk(6, shape).Visits, 0);
  }
}

}  // namespace
