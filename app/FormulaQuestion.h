// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

class QWidget;

// The lines the view window's menu asks the user to type: the colour formula
// of "By formula..." and the thickness of "Export solid...". The program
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
};

// One-line input dialogs, "Colour by formula" and "Export solid".
class TFormulaDialog final : public TFormulaQuestion {
public:
  std::optional<std::string> AskColourFormula(QWidget* parent, const std::string& current) override;
  std::optional<std::string> AskThickness(QWidget* parent, const std::string& current) override;
};

// The question of the program. It holds no state, so one serves every panel.
TFormulaQuestion& FormulaDialog();
