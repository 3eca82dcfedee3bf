// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>

#include <optional>
#include <string>

#include "app/ExportProgress.h"
#include "app/FormulaQuestion.h"
#include "app/ViewChoices.h"
#include "app/ViewExport.h"
#include "render/PanelTexts.h"
#include "render/Renderer.h"
#include "render/RunParameters.h"

class QAction;
class QMenu;
class TFileChooser;
class TPictureExport;
class TReporter;
class TViewWindow;

// The view window's context menu, opened by a right click on the picture or
// by the Menu key: how the runs colour and light the surface, whether the
// panel's two buttons draw the lines style, and the level lines; saving,
// copying and exporting what the view shows; and the About box. The colour
// and light choices apply from the next run on, drag steps included.
// Saving, copying and exporting wait for the first run that paints.
class TViewMenu final : public QObject {
  Q_OBJECT

public:
  TViewMenu(TViewWindow& view, TPictureExport& pictureExport, TReporter& reporter, TFileChooser& chooser,
            TFormulaQuestion& question);

  // The request of a run of `scene` by `method` with the choices as they
  // stand and T standing for `varT`.
  TRunRequest Request(TScene scene, TRunMethod method, double varT = 0.0) const;
  // The same for a run that starts now; it is kept for an export of the
  // picture.
  TRunRequest PrepareRun(TScene scene, TRunMethod method, double varT = 0.0);
  // Called as a run ends, with what it did: a run that painted lets the
  // picture be saved and exported; the status line shows a coloured run's
  // range, a line drawing's time and the levels drawn.
  void RunEnded(const TRunStats& stats);

  const TViewChoices& Choices() const { return Chosen; }
  // The request of the last run, which an export takes; none before a run.
  const std::optional<TRunRequest>& LastRequest() const { return LastRun; }
  // Shows and takes the colouring of another surface for the one the panel
  // edits; the light stays as it is.
  void ShowColouring(const TSurfaceColouring& colouring);
  QMenu& Menu() const { return *Popup; }

  // Asks for a file and writes the picture or the mesh there, showing the
  // progress of a long export on `ExportProgressShown`.
  void Export(const TPanelTexts& current);
  // Asks for a thickness and a file and writes the solid mesh there.
  void ExportSolid(const TPanelTexts& current);
  // The program's progress dialog unless a test puts its own in place.
  void SetExportProgress(TExportProgress& progress) { ExportProgressShown = &progress; }
  TExportProgress& ExportProgress() const { return *ExportProgressShown; }
  // "Play..." becomes "Stop" while frames play.
  void ShowPlaying(bool playing);

signals:
  void ExportRequested();
  void ExportSolidRequested();
  void DepthRequested();
  void DifferencesRequested();
  void PlayRequested();
  void ExportAnimationRequested();

private:
  void Open(QPoint globalPosition);
  void ChooseColour(TColourChoice choice);
  void AskFormula();
  void AskLevelLines();
  QAction* ColourAction(TColourChoice choice) const;
  // The thickness typed, above 0; none when the user cancelled or typed
  // something else, which is reported.
  std::optional<double> AskThickness();
  // The file the export goes to: the name typed, with the chosen form's
  // extension where it had none or where the user lets it replace another;
  // none when the user cancelled.
  std::optional<std::string> FileToWrite(const TExportFile& chosen);
  void Write(const TExportFile& chosen, const TPanelTexts& current, double thickness);

  TViewWindow& View;
  TPictureExport& PictureExport;
  TReporter& Reporter;
  TFileChooser& Chooser;
  TFormulaQuestion& Question;
  QMenu* Popup;
  QAction* TwoColours;
  QAction* ByHeight;
  QAction* ByFormula;
  QAction* Differences;
  // The entries that need a painted picture, or a run to export.
  QAction* Save;
  QAction* Copy;
  QAction* ExportAction;
  QAction* ExportSolidAction;
  QAction* PlayAction;
  TViewChoices Chosen;
  // What the formula dialog starts from: the formula typed last, also one
  // that was refused, so that the user mends it rather than types it anew.
  std::string TypedFormula;
  std::string TypedThickness = "0.1";
  TLevelAnswer TypedLevels{"", "5"};
  std::optional<TRunRequest> LastRun;
  TExportProgress* ExportProgressShown;
};
