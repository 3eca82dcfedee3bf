// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewExport.h"

#include <optional>

#include "graphics/Draw3D.h"
#include "graphics/MeshCheck.h"
#include "graphics/PaintRecord.h"
#include "io/MeshFiles.h"
#include "io/VectorFile.h"
#include "io/WholeFile.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"
#include "render/Workers.h"
#include "render/SurfaceGrid.h"
#include "render/SurfaceMesh.h"

namespace {

bool IsMesh(TExportFormat format) {
  return format == TExportFormat::Obj || format == TExportFormat::Stl || format == TExportFormat::Ply;
}

// The repaint of the run takes this share of a picture's export, the
// encoding the rest.
constexpr double RepaintShare = 0.5;

// The host of the repaint: it passes the run's progress on and stops the run
// once the progress cancels.
class TRepaintHost final : public THeadlessHost {
public:
  explicit TRepaintHost(const TShareProgress& progress) : Progress(progress) {}

  void ShowProgress(double fraction) override { Going = !Progress || Progress(RepaintShare * fraction); }
  bool StopRequested() override { return !Going; }

private:
  const TShareProgress& Progress;
  bool Going = true;
};

// The picture `run` painted, primitive by primitive; none when the progress
// cancelled the repaint.
std::optional<TPaintRecord> RecordedPicture(const std::optional<TRunRequest>& run, int width, int height,
                                            const TShareProgress& progress) {
  TPaintRecord record;
  record.Clear(width, height, BackgroundColour);
  if (!run) return record;
  TDraw3D view;
  view.SetImageSize(width, height);
  view.Record = &record;
  TRepaintHost host(progress);
  TRenderer renderer(view, host);
  // A run that ended on a message painted what it painted before; so does
  // this one.
  if (renderer.Run(*run).Outcome.Kind == TOutcomeKind::Stopped) return std::nullopt;
  return record;
}

TExportResult WriteVector(const std::optional<TRunRequest>& run, int width, int height, const std::string& path,
                          TExportFormat format, const TShareProgress& progress) {
  const std::optional<TPaintRecord> record = RecordedPicture(run, width, height, progress);
  if (!record) return {false, {}, {}, true};
  std::string bytes;
  std::string problem;
  const TShareProgress encoding = [&progress](double share) {
    return !progress || progress(RepaintShare + (1.0 - RepaintShare) * share);
  };
  // On the threads of the run painted again, as many as the view's runs take.
  const TWorkers workers(AllCores());
  switch (EncodeVectorFile(*record, format == TExportFormat::Pdf ? TVectorFormat::Pdf : TVectorFormat::Svg, bytes,
                           problem, encoding, SideBySideOn(workers))) {
  case TVectorOutcome::Cancelled: return {false, {}, {}, true};
  case TVectorOutcome::Failed: return {false, problem, {}};
  case TVectorOutcome::Done: break;
  }
  problem = WriteWholeFile(path, bytes);
  return {problem.empty(), problem, {}};
}

TExportResult WriteMesh(const TPanelTexts& texts, int width, int height, const std::string& path,
                      TMeshFormat format, double thickness) {
  TDraw3D view;
  view.SetImageSize(width, height);
  THeadlessHost host;
  TRenderer renderer(view, host);
  TSurfaceGrid grid;
  // The mesh has the surface's shape alone, whatever colours the picture.
  const TRunOutcome outcome = renderer.EvaluateGrid(PanelRequest(texts, TRunMethod::Sort), grid);
  if (outcome.Kind != TOutcomeKind::Completed)
    return {false, outcome.Formula.empty() ? outcome.Text : outcome.Text + "\n" + outcome.Formula, {}};
  const TMeshOutcome built = SurfaceMesh(grid, thickness);
  if (built.Problem != TMeshProblem::None) return {false, MeshProblemText(built.Problem), {}};
  if (std::string problem = MeshRangeProblem(built.Mesh, format); !problem.empty()) return {false, problem, {}};
  if (std::string problem = WriteWholeFile(path, MeshBytes(built.Mesh, format)); !problem.empty())
    return {false, problem, {}};
  // An open or closed mesh is as the surface is; one that is not a surface
  // a slicer takes as it is, or has holes, is told.
  const TMeshCheck check = CheckMesh(built.Mesh);
  std::string told;
  if (check.NonManifoldEdges > 0 || !check.Orientable) told = path + ": " + MeshCheckText(check);
  if (grid.FailedPoints > 0) told += (told.empty() ? "" : "\n") + path + " " + HolesText(grid);
  return {true, told, MeshCheckText(check)};
}

}  // namespace

TExportResult ExportView(const std::optional<TRunRequest>& run, const TPanelTexts& current, int width, int height,
                       const std::string& path, TExportFormat format, double thickness,
                       const TShareProgress& progress) {
  if (!IsMesh(format)) return WriteVector(run, width, height, path, format, progress);
  const TMeshFormat mesh = format == TExportFormat::Obj   ? TMeshFormat::Obj
                           : format == TExportFormat::Stl ? TMeshFormat::Stl
                                                          : TMeshFormat::Ply;
  return WriteMesh(run ? FirstSurfaceTexts(run->Scene) : current, width, height, path, mesh, thickness);
}
