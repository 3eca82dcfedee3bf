// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Where the program's messages go: its errors, and what it says of itself.
// The program shows them in modal boxes; a test puts a reporter of its own
// in place, so that it never waits on a box.
class TReporter {
public:
  virtual ~TReporter() = default;
  // Returns when the user has seen the message.
  virtual void ShowError(const std::string& message) = 0;
  // The program's name, version and licence, in lines; returns when the
  // user has seen them.
  virtual void ShowAbout(const std::string& text) = 0;
};

// The platform's standard boxes. An error: error icon, caption "Error", the
// message and one "OK" button. About: the program's icon, caption "About
// Vantora", the text and one "OK" button.
class TMessageBoxReporter final : public TReporter {
public:
  void ShowError(const std::string& message) override;
  void ShowAbout(const std::string& text) override;
};
