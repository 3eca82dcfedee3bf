#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

#include "app/ExportProgress.h"
#include "app/ViewChoices.h"
#include "app/ViewExport.h"
#include "render/PanelTexts.h"
#include "render/RunParameters.h"

class QAction;
class QMenu;
class TFileChooser;
class TFormulaQuestion;
class TPictureExport;
class TReporter;
class TViewWindow;

// The view window's context menu, opened by a right click on the picture or
// by the Menu key: how the runs colour and light the surface, and saving,
// copying and exporting what the view shows. The colour and light choices
// apply from the next run on, drag steps included.
class TViewMenu final : public QObject {
  Q_OBJECT

public:
  TViewMenu(TViewWindow& view, TPictureExport& pictureExport, TReporter& reporter, TFileChooser& chooser,
            TFormulaQuestion& question);

  // Called as a Layers (`layers`) or Sort run starts on `texts`: gives the
  // run the colour formula and the view the light, and keeps them for an
  // export of the picture.
  void PrepareRun(const TPanelTexts& texts, bool layers, TRunParameters& parameters);

  const TViewChoices& Choices() const { return Chosen; }
  QMenu& Menu() const { return *Popup; }

  // Asks for a file and writes the picture or the mesh there, showing the
  // progress of a long export on `ExportProgressShown`.
  void Export(const TPanelTexts& current);
  // The program's progress dialog unless a test puts its own in place.
  void SetExportProgress(TExportProgress& progress) { ExportProgressShown = &progress; }

signals:
  void ExportRequested();

private:
  void Open(QPoint globalPosition);
  void ChooseColour(TColourChoice choice);
  void AskFormula();
  QAction* ColourAction(TColourChoice choice) const;

  TViewWindow& View;
  TReporter& Reporter;
  TFileChooser& Chooser;
  TFormulaQuestion& Question;
  QMenu* Popup;
  QAction* TwoColours;
  QAction* ByHeight;
  QAction* ByFormula;
  TViewChoices Chosen;
  std::optional<TPaintedRun> LastRun;
  TExportProgress* ExportProgressShown;
};
