// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>

#include "graphics/Image.h"

class QShortcut;
class TFileChooser;
class TReporter;
class TViewWindow;

// Saving and copying the picture of the view window. Ctrl+S asks for a file
// and writes the picture there as vantora-render writes it, byte for byte;
// Ctrl+C puts it on the clipboard as an image. Both take the picture as it
// is shown, in its full 500 x 500 pixels. A picture saved is told at the
// foot of the view window.
class TPictureExport final : public QObject {
  Q_OBJECT

public:
  // A write that fails is reported, naming the file and the reason.
  TPictureExport(TViewWindow& view, TReporter& reporter, TFileChooser& chooser);

  void Save();
  void Copy();
  // Whether the keys act: not before the first run has painted.
  void SetEnabled(bool enabled);

private:
  TViewWindow& View;
  TReporter& Reporter;
  TFileChooser& Chooser;
  QShortcut* SaveKey;
  QShortcut* CopyKey;
};

// The picture as a 32-bit image of the same size, pixel for pixel.
QImage PictureImage(const TImage& picture);
