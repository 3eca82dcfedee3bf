// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "render/FrameMotion.h"

class QWidget;

// What the user types for frames of the view window's "Play..." and "Export
// Animation...": T from FromT to ToT over Frames frames, and the degrees the
// view turns a frame (empty: none).
struct TAnimationTexts {
  std::string FromT = "0";
  std::string ToT = "1";
  std::string Frames = "25";
  std::string AlfaStep;
};

// The frames the texts ask for; none, with the reason in `problem`, for
// texts that are no such frames (T kept still, too few frames, a turn out of
// range). The numbers are read as the panel reads its fields.
std::optional<TFrameMotion> ReadFrameMotion(const TAnimationTexts& texts, std::string& problem);

// The questions of the animation entries. The program asks in a small
// dialog and a file dialog; a test puts answers of its own in place, so that
// it never waits on a dialog.
class TAnimationQuestion {
public:
  virtual ~TAnimationQuestion() = default;
  // The frames typed, starting from `current`; none when the user
  // cancelled. `title` names the entry that asks.
  virtual std::optional<TAnimationTexts> AskFrames(QWidget* parent, const char* title,
                                                   const TAnimationTexts& current) = 0;
  // The GIF file the animation goes to, in the file system's encoding;
  // empty when the user cancelled.
  virtual std::string ChooseAnimationFile(QWidget* parent) = 0;
};

// One dialog with the four lines, and Qt's own file dialog for GIF files,
// vantora.gif suggested.
class TAnimationDialog final : public TAnimationQuestion {
public:
  std::optional<TAnimationTexts> AskFrames(QWidget* parent, const char* title,
                                           const TAnimationTexts& current) override;
  std::string ChooseAnimationFile(QWidget* parent) override;
};

// The question of the program. It holds no state, so one serves every panel.
TAnimationQuestion& AnimationDialog();
