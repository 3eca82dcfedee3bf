// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AnimationExport.h"

#include "graphics/Draw3D.h"
#include "io/GifFile.h"
#include "io/WholeFile.h"
#include "render/HeadlessHost.h"
#include "render/Renderer.h"

namespace {

// The host of the frames' runs: it passes each run's progress on as its
// share of all the frames, and stops the run once the progress cancels.
class TFramesHost final : public THeadlessHost {
public:
  TFramesHost(const TShareProgress& progress, int frames) : Progress(progress), Frames(frames) {}

  void StartFrame(int frame) { Frame = frame; }
  void ShowProgress(double fraction) override {
    Going = Going && (!Progress || Progress((Frame + fraction) / Frames));
  }
  bool StopRequested() override { return !Going; }

private:
  const TShareProgress& Progress;
  int Frames;
  int Frame = 0;
  bool Going = true;
};

std::string FailureText(const TRunOutcome& outcome) {
  return outcome.Formula.empty() ? outcome.Text : outcome.Text + "\n" + outcome.Formula;
}

}  // namespace

TExportResult ExportAnimation(const TRunRequest& first, const TFrameMotion& motion, int width, int height,
                              const std::string& path, const TShareProgress& progress) {
  TDraw3D view;
  view.SetImageSize(width, height);
  TFramesHost host(progress, motion.Frames);
  TRenderer renderer(view, host);
  TGifAnimation animation(AnimationFramesPerSecond);
  std::string problem;
  for (int frame = 0; frame < motion.Frames; ++frame) {
    host.StartFrame(frame);
    const TRunOutcome outcome = renderer.Run(FrameRequest(first, motion, frame)).Outcome;
    if (outcome.Kind == TOutcomeKind::Stopped) return {false, {}, {}, true};
    if (outcome.Kind != TOutcomeKind::Completed)
      return {false, "frame " + std::to_string(frame + 1) + " of " + std::to_string(motion.Frames) + ": " +
                         FailureText(outcome), {}};
    if (!animation.Add(view.Image, problem)) return {false, problem, {}};
    // A run that paints no repaint tells no progress: the frame does.
    if (progress && !progress(static_cast<double>(frame + 1) / motion.Frames)) return {false, {}, {}, true};
  }
  std::string bytes;
  if (!animation.Finish(bytes, problem)) return {false, problem, {}};
  problem = WriteWholeFile(path, bytes);
  return {problem.empty(), problem, {}};
}
