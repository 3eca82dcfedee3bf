#pragma once

#include <optional>
#include <string>

class QWidget;

// Where the colour formula of "By formula..." comes from. The program asks
// the user in a small dialog; a test puts an answer of its own in place, so
// that it never waits on a dialog.
class TFormulaQuestion {
public:
  virtual ~TFormulaQuestion() = default;
  // The formula typed, starting from `current`; none when the user
  // cancelled.
  virtual std::optional<std::string> AskColourFormula(QWidget* parent, const std::string& current) = 0;
};

// A one-line input dialog, "Colour by formula".
class TFormulaDialog final : public TFormulaQuestion {
public:
  std::optional<std::string> AskColourFormula(QWidget* parent, const std::string& current) override;
};

// The question of the program. It holds no state, so one serves every panel.
TFormulaQuestion& FormulaDialog();
