#pragma once

#include <string>

// Where the program's error messages go. The program shows them in a modal
// error box; a test puts a reporter of its own in place, so that it never
// waits on a box.
class TReporter {
public:
  virtual ~TReporter() = default;
  // Returns when the user has seen the message.
  virtual void ShowError(const std::string& message) = 0;
};

// The platform's standard error box: error icon, caption "Error", the message
// and one "OK" button.
class TMessageBoxReporter final : public TReporter {
public:
  void ShowError(const std::string& message) override;
};
