// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "base/FloatingPointFault.h"
#include "render/Host.h"
#include "render/PanelTexts.h"

// How a command of the program ended, and the text the user was shown.
enum class TOutcomeKind {
  Completed,
  Message,         // a formula's message, or a refusal of input a run cannot take
  Fault,           // a floating-point fault
  MalformedField,  // a number field that is not a number
  Stopped,         // ended at a repaint because the host asked (THost::StopRequested)
};

// A formula as the messages name it, by the label of its field (or the
// colour formula's): "y(r,s) = cos(r".
inline std::string FormulaLine(const char* label, const std::string& formula) {
  return std::string(label) + " = " + formula;
}

struct TRunOutcome {
  TOutcomeKind Kind = TOutcomeKind::Completed;
  std::string Text;
  // For a formula's message, the formula it came from, as the panel labels
  // and holds it: "y(r,s) = cos(r". Empty otherwise.
  std::string Formula;
};

// The one way the failures of a command reach the user: a floating-point
// fault or a malformed number field that ends the command is shown in the
// host's error box, just as the runs show their messages. The panel, the
// command-line renderer, the fuzzers and the tests all run the commands
// through this, so that each failure is shown exactly once and the same way.
template <typename TCommand>
TRunOutcome ReportFailures(THost& host, TCommand&& command) {
  TRunOutcome outcome;
  try {
    command();
    return outcome;
  } catch (const TFloatingPointFault& fault) {
    outcome = {TOutcomeKind::Fault, fault.what(), {}};
  } catch (const TInputError& error) {
    outcome = {TOutcomeKind::MalformedField, error.what(), {}};
  }
  host.ShowError(outcome.Text);
  return outcome;
}
