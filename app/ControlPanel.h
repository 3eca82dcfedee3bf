// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/FileChooser.h"
#include "app/FormulaQuestion.h"
#include "app/QtHost.h"
#include "app/ViewWindow.h"
#include "render/PanelFields.h"
#include "render/PanelTexts.h"
#include "render/Renderer.h"
#include "render/RunParameters.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TAnimationPlayer;
class TPictureExport;
class TReporter;
class TSceneMenu;
class TViewMenu;
class TViewNavigation;

// The three read-outs under the buttons.
enum class TReadOut { LayerTime, SortTime, Ratio };

// The control panel Control_Panel: every input, the four commands and the
// time read-outs. Creating it creates the view window (SetDraw3D). Closing it
// only hides it; the program ends with the view window or with "Exit".
class TControl_Panel final : public QWidget {
  Q_OBJECT

public:
  // Errors go to the reporter: the program passes the error box, a test a
  // recorder of its own. The file chooser names the file Ctrl+S saves the
  // picture to, and the question the colour formula of the view window's
  // menu; a test passes its own instead of the dialogs. The runs use
  // `threads` threads.
  explicit TControl_Panel(TReporter& reporter, TFileChooser& fileChooser = SaveDialogChooser(),
                          TFormulaQuestion& formulaQuestion = FormulaDialog(), int threads = AllCores());
  ~TControl_Panel() override;

  TControl_Panel(const TControl_Panel&) = delete;
  TControl_Panel& operator=(const TControl_Panel&) = delete;

  // The sixteen input texts as they stand, and one of them.
  TPanelTexts Texts() const;
  std::string Text(TFieldText field) const;
  // Writes a text into an input field as the program does, with its start
  // in sight. False when the field held that text already.
  bool SetText(TFieldText field, const std::string& text);
  // Writes a read-out, as the runs and Ratio do.
  void ShowReadOut(TReadOut readOut, const std::string& text);

  // The view window, with the view state and the picture; it lives as long
  // as the panel.
  TViewWindow& ViewWindow() const { return *Draw3D; }
  // The program-wide run parameters, with the times of the last runs.
  const TRunParameters& RunParameters() const { return Renderer->RunParameters(); }

  // The handlers.
  void HideLayers();
  void HideSort();
  // From the view window's menu: the Depth method, whose time the status
  // line shows; and the three methods in turn, then the Depth picture with
  // the pixels where the painters differ from it marked.
  void HideDepth();
  void ShowDifferences();
  void Ratio();
  // False when it could not compute the top edge and reported why.
  bool SetY2();
  // Ends the program: the event loop returns 0, a run in progress ends at
  // its next look at the window messages, and no further run starts.
  void Exit();
  bool Ending() const { return ExitGiven; }

  // From the start of a Layers or Sort run to its end, the waiting messages
  // it processes included.
  bool RunInProgress() const { return RunsInProgress > 0; }
  const TRunStats& LastRun() const { return Renderer->LastRun(); }
  // How the last command ended, with the formula a message came from.
  const TRunOutcome& LastOutcome() const { return Outcome; }
  // The view window's context menu, with the colour and light choices.
  TViewMenu& ViewMenu() const { return *Menu; }
  // Its scene entries, with the scene the runs paint: the view and every
  // surface, the one the panel edits among them.
  TSceneMenu& SceneMenu() const { return *Scenes; }
  // The frames its "Play..." and "Export Animation..." paint.
  TAnimationPlayer& Player() const { return *AnimationPlayer; }
  // Runs a request made elsewhere, a frame of a play, as the buttons run
  // theirs; false when it did not complete.
  bool RunFrame(const TRunRequest& request);
  // The least time between two pictures a run brings to the screen
  // (TQtHost::SetFrame): the screen's refresh interval unless set.
  void SetRepaintFrame(std::optional<TRepaintPacer::TClock::duration> frame) { Host.SetFrame(frame); }

  // Runs a handler; a floating-point fault or a malformed number field that
  // leaves it is shown in the error box, and the program goes on. False when
  // that happened, or when the program is ending.
  bool Reported(const std::function<void()>& handler);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SetDraw3D();
  QLineEdit* Field(TFieldText field) const;
  // Runs a command, which shows its own failure in the error box. False
  // when it failed, or when the program is ending, in which case the
  // command does not run or is cut short.
  template <typename TCommand>
  bool Completed(TCommand&& command);
  // Runs a method as a command, counted as a run in progress, on the whole
  // scene with the colours and light chosen in the view window's menu.
  void Run(TRunMethod method);

  // The input fields in the order of PanelFields.
  std::array<QLineEdit*, PanelFields.size()> Fields;
  QPushButton* Start_Button;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Exit_Button;
  QLineEdit* EditTimeLayer;
  QLineEdit* EditTimeSort;
  QLineEdit* EditRatio;

  std::unique_ptr<TViewWindow> Draw3D;
  TQtHost Host;
  std::unique_ptr<TRenderer> Renderer;
  bool ExitGiven = false;
  // A button whose click moved the focus out of a window field that SetY2
  // could not read: that click is dropped, as if the focus had never left.
  QPointer<QWidget> ClickToDrop;
  int RunsInProgress = 0;
  TRunOutcome Outcome;
  // Drag and wheel in the view window; saving and copying its picture.
  std::unique_ptr<TViewNavigation> Navigation;
  std::unique_ptr<TPictureExport> PictureExport;
  std::unique_ptr<TViewMenu> Menu;
  std::unique_ptr<TSceneMenu> Scenes;
  // Last, so that a play stops before the menu and the windows go.
  std::unique_ptr<TAnimationPlayer> AnimationPlayer;
};
