// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AnimationQuestion.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QString>

#include <charconv>

#include "app/FileChooser.h"
#include "base/NumberText.h"

namespace {

// An empty text counts as blank too, since find_first_not_of then finds nothing and returns npos.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// A bound as a person writes it: 1e300, 3600.
std::string Bound(double value) { return ShortestText(value); }

}  // namespace

// The checks run in order (the ends of T, the frame count, the turn), and the first that fails
// fills `problem` and returns none; on success `problem` is left as it was.
std::optional<TFrameMotion> ReadFrameMotion(const TAnimationTexts& texts, std::string& problem) {
  TFrameMotion motion;
  // A field left blank reads as 0 in the panel; here an end left out is a
  // slip, not a 0.
  if (IsBlank(texts.FromT) || IsBlank(texts.ToT) || !ReadNumber(texts.FromT, motion.FromT) ||
      !ReadNumber(texts.ToT, motion.ToT) || !IsTMotion(motion.FromT, motion.ToT)) {
    problem = "T must move between two different numbers from -" + Bound(MaxTSize) + " to " + Bound(MaxTSize) +
              ", not from " + texts.FromT + " to " + texts.ToT;
    return std::nullopt;
  }
  const std::string& frames = texts.Frames;
  // from_chars takes no leading spaces or plus sign, and the end must reach the whole text, so "
  // 25", "25x" and "" are all refused, and "1" reads but fails the bound of 2.
  const auto [end, error] = std::from_chars(frames.data(), frames.data() + frames.size(), motion.Frames);
  if (error != std::errc() || end != frames.data() + frames.size() || motion.Frames < 2 ||
      motion.Frames > MaxFrames) {
    problem = "The frames must be a whole number from 2 to " + std::to_string(MaxFrames) + ", not " + frames;
    return std::nullopt;
  }
  // The bounds are negated comparisons so that a NaN, for which both comparisons are false, is
  // refused as well; a blank turn leaves AlfaStep as TFrameMotion sets it.
  if (!IsBlank(texts.AlfaStep) &&
      (!ReadNumber(texts.AlfaStep, motion.AlfaStep) || !(motion.AlfaStep >= -MaxAlfaStep) ||
       !(motion.AlfaStep <= MaxAlfaStep))) {
    problem = "The turn per frame must be a number from -" + Bound(MaxAlfaStep) + " to " + Bound(MaxAlfaStep) +
              " degrees, or empty, not " + texts.AlfaStep;
    return std::nullopt;
  }
  return motion;
}

// Text lines rather than number boxes: a spin box would show and read
// numbers in the user's locale, and the program reads "." as the point
// everywhere.
std::optional<TAnimationTexts> TAnimationDialog::AskFrames(QWidget* parent, const char* title,
                                                           const TAnimationTexts& current) {
  // The dialog lives on the stack and owns the layout, lines and buttons through their parents, so
  // all of them go when it returns; the lines are read before that.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("AnimationDialog"));
  dialog.setWindowTitle(QString::fromUtf8(title));
  auto* form = new QFormLayout(&dialog);
  // Each call adds one labelled row under the rows before it, so the rows show in call order; the
  // object names let a field be found by name.
  const auto line = [&](const char* name, const char* label, const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text), &dialog);
    edit->setObjectName(QString::fromUtf8(name));
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
  };
  QLineEdit* from = line("AnimationFromT", "T from:", current.FromT);
  QLineEdit* to = line("AnimationToT", "T to:", current.ToT);
  QLineEdit* frames = line("AnimationFrames", "Frames:", current.Frames);
  QLineEdit* step = line("AnimationAlfaStep", "Turn per frame (degrees, empty: none):", current.AlfaStep);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Cancel or closing the dialog gives none and drops whatever was typed, so the caller keeps its
  // own texts unchanged.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return TAnimationTexts{from->text().toStdString(), to->text().toStdString(), frames->text().toStdString(),
                         step->text().toStdString()};
}

std::string TAnimationDialog::ChooseAnimationFile(QWidget* parent) {
  return AskSaveFile(parent, "Export Animation", "AnimationFileDialog", "GIF animations (*.gif)", "gif",
                     "vantora.gif");
}

TAnimationQuestion& AnimationDialog() {
  // A function-local static is built on the first call, once even across threads, and lives until
  // the program ends.
  static TAnimationDialog dialog;
  return dialog;
}
