#pragma once

#include "app/DeferredInput.h"
#include "render/Host.h"

class TControl_Panel;
class TReporter;

// The runs' view of the windows: the panel's texts and read-outs, the view
// window and its image, and the error box.
class TQtHost final : public THost {
public:
  TQtHost(TControl_Panel& panel, TReporter& reporter) : Panel(panel), Reporter(reporter) {}

  TPanelTexts ReadPanel() override;
  void ProcessMessages() override;
  void ShowView() override;
  void RepaintImage() override;
  void ShowError(const std::string& message) override;
  void ShowLayerTime(const std::string& text) override;
  void ShowSortTime(const std::string& text) override;
  void ShowRatio(const std::string& text) override;
  // Hands the input that arrived while the run painted back to the event
  // loop.
  void RunEnded();

private:
  // Ends the run once the program is ending (TProgramEnding).
  void LeaveIfEnding();

  TControl_Panel& Panel;
  TReporter& Reporter;
  TDeferredInput Input;
};
