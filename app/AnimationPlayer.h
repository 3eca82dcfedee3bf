// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

#include "app/AnimationQuestion.h"
#include "render/FrameMotion.h"
#include "render/RunRequest.h"

class TControl_Panel;
class TReporter;
class TViewMenu;

// The view window's frames in which the formula letter T moves, and the view
// turns if asked: "Play..." paints them in the view one after another, each a
// run of the method of the last run (Sort before any) with the colours and
// light chosen, the panel's fields as they stand when the play starts; the
// entry again ("Stop"), Esc, a frame that fails or the end of the program
// stops the play after the frame being painted. "Export Animation..." writes
// them as an animated GIF, with the export's progress dialog.
class TAnimationPlayer final : public QObject {
  Q_OBJECT

public:
  TAnimationPlayer(TControl_Panel& panel, TViewMenu& menu, TReporter& reporter);
  ~TAnimationPlayer() override;
  TAnimationPlayer(const TAnimationPlayer&) = delete;
  TAnimationPlayer& operator=(const TAnimationPlayer&) = delete;

  // The program's dialogs unless a test puts its own answers in place.
  void SetQuestion(TAnimationQuestion& question) { Question = &question; }

  bool Playing() const { return Motion.has_value(); }
  // The frames painted since the play started.
  int FramesPlayed() const { return Frame; }
  // "Play...": asks for the frames and plays them; while they play, stops.
  void PlayOrStop();
  void Stop();
  void ExportAnimation();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The frames typed, read; none when the user cancelled or typed frames
  // that are none, which is reported.
  std::optional<TFrameMotion> AskFrames(const char* title);
  // The request of the scene as the panel holds it, by the last run's
  // method, coloured and lit as chosen.
  TRunRequest SceneRequest() const;
  void PaintFrame();

  TControl_Panel& Panel;
  TViewMenu& Menu;
  TReporter& Reporter;
  TAnimationQuestion* Question;
  TAnimationTexts Typed;
  // While playing: the frames, the request of the first and the next
  // frame's index.
  std::optional<TFrameMotion> Motion;
  TRunRequest First;
  int Frame = 0;
  // Paces the frames, and lets the window messages in between them.
  QTimer Pacer;
};
