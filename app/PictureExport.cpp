#include "app/PictureExport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>

#include <string>

#include "app/FileChooser.h"
#include "app/ImageView.h"
#include "app/Reporter.h"
#include "app/ViewWindow.h"
#include "io/PngFile.h"

TPictureExport::TPictureExport(TViewWindow& view, TReporter& reporter, TFileChooser& chooser)
    : View(view), Reporter(reporter), Chooser(chooser) {
  // The keys act wherever the focus is in the view window, and only there.
  auto* save = new QShortcut(QKeySequence::Save, &view);
  auto* copy = new QShortcut(QKeySequence::Copy, &view);
  connect(save, &QShortcut::activated, this, &TPictureExport::Save);
  connect(copy, &QShortcut::activated, this, &TPictureExport::Copy);
}

void TPictureExport::Save() {
  const std::string file = Chooser.ChooseSaveFile(&View);
  if (file.empty()) return;
  std::string problem;
  if (!WritePngFile(View.View.Image, file, problem)) Reporter.ShowError("The picture was not saved: " + problem);
}

void TPictureExport::Copy() { QGuiApplication::clipboard()->setImage(PictureImage(View.View.Image)); }

QImage PictureImage(const TImage& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  ConvertRows(picture, image, 0, picture.Height() - 1);
  return image;
}
