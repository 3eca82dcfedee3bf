// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportProgress.h"

#include <QProgressDialog>
#include <QString>

#include <cmath>

namespace {

constexpr int Steps = 1000;

}  // namespace

// A modal dialog processes the waiting window messages at each new value,
// which is what lets its "Cancel" be clicked while the export goes on.
void TProgressDialogExport::Watch(QWidget* parent, const std::function<void(const TShareProgress&)>& work) {
  QProgressDialog dialog(QStringLiteral("Exporting..."), QStringLiteral("Cancel"), 0, Steps, parent);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(500);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  work([&dialog](double share) {
    dialog.setValue(static_cast<int>(std::lround(share * Steps)));
    return !dialog.wasCanceled();
  });
}

TExportProgress& ExportProgressDialog() {
  static TProgressDialogExport progress;
  return progress;
}
