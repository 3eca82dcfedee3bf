// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PictureExport.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>

#include <string>

#include "app/FileChooser.h"
#include "app/ImageView.h"
#include "app/Reporter.h"
#include "app/ViewWindow.h"
#include "io/PngFile.h"

// Both shortcuts are children of the view window, so Qt deletes them with it. This object only
// keeps the pointers.
TPictureExport::TPictureExport(TViewWindow& view, TReporter& reporter, TFileChooser& chooser)
    : View(view),
      Reporter(reporter),
      Chooser(chooser),
      // The keys act wherever the focus is in the view window, and only there.
      SaveKey(new QShortcut(QKeySequence::Save, &view)),
      CopyKey(new QShortcut(QKeySequence::Copy, &view)) {
  connect(SaveKey, &QShortcut::activated, this, &TPictureExport::Save);
  connect(CopyKey, &QShortcut::activated, this, &TPictureExport::Copy);
}

void TPictureExport::SetEnabled(bool enabled) {
  SaveKey->setEnabled(enabled);
  CopyKey->setEnabled(enabled);
}

void TPictureExport::Save() {
  // An empty path means the user cancelled the chooser, so nothing is written or reported.
  const std::string file = Chooser.ChooseSaveFile(&View);
  if (file.empty()) return;
  std::string problem;
  // On failure, problem holds the reason. The status line is left unchanged.
  if (!WritePngFile(View.Picture(), file, problem)) {
    Reporter.ShowError("The picture was not saved: " + problem);
    return;
  }
  // The path is decoded from the local file-name encoding, and only its last part is shown, for
  // example "Saved torus.png".
  View.ShowStatus(QStringLiteral("Saved %1").arg(QFileInfo(QFile::decodeName(file.c_str())).fileName()));
}

void TPictureExport::Copy() { QGuiApplication::clipboard()->setImage(PictureImage(View.Picture())); }

QImage PictureImage(const TImage& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  // The row range is inclusive, so 500 rows are rows 0 to 499. A picture with no rows gives
  // lastRow -1, and nothing is converted.
  ConvertRows(picture, image, 0, picture.Height() - 1);
  return image;
}
