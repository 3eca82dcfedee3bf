// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AnimationPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

#include <algorithm>
#include <string>

#include "app/AnimationExport.h"
#include "app/ControlPanel.h"
#include "app/ExportProgress.h"
#include "app/Reporter.h"
#include "app/SceneMenu.h"
#include "app/ViewMenu.h"

namespace {

// The least time from one frame's start to the next one's: a play runs at
// most at the animation's rate.
constexpr int FrameMilliseconds = 1000 / AnimationFramesPerSecond;

bool IsGifName(const std::string& path) {
  return QFileInfo(QFile::decodeName(path.c_str())).suffix().compare(QStringLiteral("gif"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TAnimationPlayer::TAnimationPlayer(TControl_Panel& panel, TViewMenu& menu, TReporter& reporter)
    : Panel(panel), Menu(menu), Reporter(reporter), Question(&AnimationDialog()) {
  Pacer.setSingleShot(true);
  connect(&Pacer, &QTimer::timeout, this, &TAnimationPlayer::PaintFrame);
}

TAnimationPlayer::~TAnimationPlayer() { Stop(); }

std::optional<TFrameMotion> TAnimationPlayer::AskFrames(const char* title) {
  const std::optional<TAnimationTexts> typed = Question->AskFrames(&Panel.ViewWindow(), title, Typed);
  if (!typed) return std::nullopt;
  // Kept also when refused, so that the user mends it rather than types it
  // anew.
  Typed = *typed;
  std::string problem;
  std::optional<TFrameMotion> motion = ReadFrameMotion(Typed, problem);
  if (!motion) Reporter.ShowError(problem);
  return motion;
}

TRunRequest TAnimationPlayer::SceneRequest() const {
  const std::optional<TRunRequest>& last = Menu.LastRequest();
  return Menu.Request(Panel.SceneMenu().Scene(), last ? last->Method : TRunMethod::Sort);
}

void TAnimationPlayer::PlayOrStop() {
  if (Playing()) {
    Stop();
    return;
  }
  std::optional<TFrameMotion> motion = AskFrames("Play");
  if (!motion || Panel.Ending()) return;
  Motion = motion;
  First = SceneRequest();
  Frame = 0;
  // Esc stops the play in whichever window has the keyboard.
  qApp->installEventFilter(this);
  Menu.ShowPlaying(true);
  Pacer.start(0);
}

void TAnimationPlayer::Stop() {
  Pacer.stop();
  if (!Playing()) return;
  Motion.reset();
  qApp->removeEventFilter(this);
  Menu.ShowPlaying(false);
}

void TAnimationPlayer::PaintFrame() {
  if (!Playing()) return;
  // The program ended between two frames.
  if (Panel.Ending()) {
    Stop();
    return;
  }
  QElapsedTimer started;
  started.start();
  const TRunRequest request = FrameRequest(First, *Motion, Frame);
  const bool completed =
      Panel.RunFrame(Menu.PrepareRun(request.Scene, request.Method, request.VarT));
  ++Frame;
  // Stop or Esc may have come while the frame was painted; a failed frame
  // has shown its message, and a program that ends paints nothing more.
  if (!Playing()) return;
  if (!completed || Panel.Ending() || Frame == Motion->Frames) {
    Stop();
    return;
  }
  Pacer.start(std::max<int>(0, FrameMilliseconds - static_cast<int>(started.elapsed())));
}

bool TAnimationPlayer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Playing()) {
    Stop();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void TAnimationPlayer::ExportAnimation() {
  // The export's progress dialog lets the window messages in, and with them
  // the play's next frame, a run in the middle of the export's runs.
  Stop();
  const std::optional<TFrameMotion> motion = AskFrames("Export Animation");
  if (!motion) return;
  const std::string file = Question->ChooseAnimationFile(&Panel.ViewWindow());
  if (file.empty()) return;
  if (!IsGifName(file)) {
    Reporter.ShowError("An animation is written as a GIF file: its name must end in .gif, not " + file);
    return;
  }
  const TRunRequest first = SceneRequest();
  const TImage& picture = Panel.ViewWindow().Picture();
  TExportResult result;
  Menu.ExportProgress().Watch(&Panel.ViewWindow(), [&](const TShareProgress& progress) {
    result = ::ExportAnimation(first, *motion, picture.Width(), picture.Height(), file, progress);
  });
  // A cancelled export wrote nothing, as the user asked.
  if (result.Cancelled) return;
  if (!result.Written) {
    Reporter.ShowError("The animation was not written: " + result.Text);
    return;
  }
  Panel.ViewWindow().ShowStatus(
      QStringLiteral("Exported %1").arg(QFileInfo(QFile::decodeName(file.c_str())).fileName()));
}
