// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "graphics/ShareProgress.h"

class QWidget;

// How a long export shows its progress and hears a cancel. The program
// shows a progress dialog; a test puts a progress of its own in place, so
// that it never waits on a dialog.
class TExportProgress {
public:
  virtual ~TExportProgress() = default;
  // Runs `work`, which tells the share it has done to the progress it is
  // given and stops, writing nothing, once that returns false.
  virtual void Watch(QWidget* parent, const std::function<void(const TShareProgress&)>& work) = 0;
};

// Qt's progress dialog, "Exporting..." with a "Cancel" button, modal over
// the whole program and shown only once the export has gone on for half a
// second.
class TProgressDialogExport final : public TExportProgress {
public:
  void Watch(QWidget* parent, const std::function<void(const TShareProgress&)>& work) override;
};

// The progress of the program. It holds no state, so one serves every
// export.
TExportProgress& ExportProgressDialog();
