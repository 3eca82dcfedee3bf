// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

class QWidget;

// The two lines of the level lines' question, as typed.
struct TLevelAnswer {
  std::string Formula;
  std::string Count;
};

// The lines the view window's menu asks the user to type: the colour formula
// of "By formula...", the thickness of "Export solid..." and the formula and
// count of "Level Lines...". The program
// asks in a small dialog; a test puts answers of its own in place, so that
// it never waits on a dialog.
class TFormulaQuestion {
public:
  virtual ~TFormulaQuestion() = default;
  // The formula typed, starting from `current`; none when the user
  // cancelled.
  virtual std::optional<std::string> AskColourFormula(QWidget* parent, const std::string& current) = 0;
  // The thickness typed as text, starting from `current`; none when the
  // user cancelled.
  virtual std::optional<std::string> AskThickness(QWidget* parent, const std::string& current) = 0;
  // The level formula and the count of levels typed, starting from
  // `current`; none when the user cancelled.
  virtual std::optional<TLevelAnswer> AskLevelLines(QWidget* parent, const TLevelAnswer& current) = 0;
};

// One-line input dialogs, "Colour by formula" and "Export solid", and the
// two-line "Level lines".
class TFormulaDialog final : public TFormulaQuestion {
public:
  std::optional<std::string> AskColourFormula(QWidget* parent, const std::string& current) override;
  std::optional<std::string> AskThickness(QWidget* parent, const std::string& current) override;
  std::optional<TLevelAnswer> AskLevelLines(QWidget* parent, const TLevelAnswer& current) override;
};

// The question of the program. It holds no state, so one serves every panel.
TFormulaQuestion& FormulaDialog();
