// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/SurfaceWalk.h"

// The plain definition of a walk over the surface: each visit's point is
// evaluated when the walk comes to it, one formula after the other
// (PlainSurface.h), and the walk steps on from wherever the visit left the
// point. The walk in blocks (TBlockWalk) must leave the runs exactly as this
// one does; the tests and fuzzers run both and compare.
class TPointByPointWalk final : public TSurfaceWalk {
public:
  TPointByPointWalk() = default;
  // The walker points at this walk's own grid.
  TPointByPointWalk(const TPointByPointWalk&) = delete;
  TPointByPointWalk& operator=(const TPointByPointWalk&) = delete;

  void Prepare(const TRunParameters& parameters) override { Parameters = &parameters; }
  void Start(const TDraw3D& view, TVisitShape shape, bool withColour) override;
  bool Next(TDraw3D& view, TPoint3D& point, TMessage& message) override;
  TMessage GoAround(TDraw3D& view, TPoint3D* const (&corners)[3]) override;
  double Colour() const override { return VisitColour; }
  TMessage ColourAt(const TDraw3D& view, double& colour) override;
  TSurfaceFormula FailedFormula() const override { return Failed; }
  TWalkEnd End() const override { return Walker.End(); }

private:
  const TRunParameters* Parameters = nullptr;
  TGrid Grid;
  TGridWalker Walker{Grid};
  bool WithColour = false;
  bool Started = false;
  double VisitColour = 0.0;
  TSurfaceFormula Failed = TSurfaceFormula::X;
};
