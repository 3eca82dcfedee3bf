// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/ControlPanel.h"
#include "app/ExportProgress.h"
#include "app/FileChooser.h"
#include "app/FormulaQuestion.h"
#include "app/Reporter.h"
#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/PanelFields.h"
#include "render/Renderer.h"

// Keeps the messages instead of showing them, so that no test waits on a box.
class TRecordingReporter final : public TReporter {
public:
  void ShowError(const std::string& message) override { Messages.push_back(message); }
  void ShowAbout(const std::string& text) override { Abouts.push_back(text); }
  std::vector<std::string> Messages;
  std::vector<std::string> Abouts;
};

// Answers every request for a file with File (empty: as if cancelled)
// instead of opening the dialog.
class TRecordingChooser final : public TFileChooser {
public:
  std::string ChooseSaveFile(QWidget* parent) override {
    Parents.push_back(parent);
    return File;
  }
  TExportFile ChooseExportFile(QWidget* parent) override {
    Parents.push_back(parent);
    return {File, Filter};
  }
  TExportFile ChooseSolidFile(QWidget* parent) override {
    Parents.push_back(parent);
    ++SolidAsks;
    return {File, Filter};
  }
  // Answers a rename with Rename and keeps what it was asked.
  TRenameAnswer AskRename(QWidget* /*parent*/, const std::string& typed, const std::string& renamed,
                          TExportFormat /*format*/) override {
    Renames.emplace_back(typed, renamed);
    return Rename;
  }
  std::string ChooseSceneToOpen(QWidget* parent) override {
    Parents.push_back(parent);
    return File;
  }
  std::string ChooseSceneToSave(QWidget* parent) override {
    Parents.push_back(parent);
    return File;
  }
  std::string File;
  TExportFormat Filter = TExportFormat::Svg;
  TRenameAnswer Rename = TRenameAnswer::Rename;
  std::vector<QWidget*> Parents;
  int SolidAsks = 0;
  std::vector<std::pair<std::string, std::string>> Renames;
};

// Answers the question for a colour formula with Answer, the one for a
// thickness with Thickness and the one for level lines with Levels (none:
// as if cancelled), instead of opening the dialogs.
class TAnsweringQuestion final : public TFormulaQuestion {
public:
  std::optional<std::string> AskColourFormula(QWidget* /*parent*/, const std::string& current) override {
    Asked.push_back(current);
    return Answer;
  }
  std::optional<std::string> AskThickness(QWidget* /*parent*/, const std::string& current) override {
    AskedThickness.push_back(current);
    return Thickness;
  }
  std::optional<TLevelAnswer> AskLevelLines(QWidget* /*parent*/, const TLevelAnswer& current) override {
    AskedLevels.push_back(current);
    return Levels;
  }
  std::optional<std::string> Answer;
  std::vector<std::string> Asked;
  std::optional<TLevelAnswer> Levels;
  std::vector<TLevelAnswer> AskedLevels;
  std::optional<std::string> Thickness;
  std::vector<std::string> AskedThickness;
};

// Runs an export without a dialog, telling it to go on until the share
// done reaches CancelAt (never, unless set), and keeps the shares told.
class TRecordingProgress final : public TExportProgress {
public:
  void Watch(QWidget* parent, const std::function<void(const TShareProgress&)>& work) override {
    Parents.push_back(parent);
    work([this](double share) {
      Shares.push_back(share);
      return !(share >= CancelAt);
    });
  }
  double CancelAt = 2.0;
  std::vector<double> Shares;
  std::vector<QWidget*> Parents;
};

// A control of a window found by its object name, as a user finds it by its
// place and caption.
template <typename TControl>
TControl* Named(const QWidget& window, const char* name) {
  auto* control = window.findChild<TControl*>(QString::fromUtf8(name));
  if (control == nullptr) throw std::logic_error(std::string("no control named ") + name);
  return control;
}

inline QPushButton* PanelButton(const TControl_Panel& panel, const char* name) {
  return Named<QPushButton>(panel, name);
}

// The program's two windows as they stand after start-up, shown and active,
// with the error box and the file dialog replaced by recorders.
class TPanelTest : public ::testing::Test {
protected:
  TPanelTest() : Control_Panel(Reporter, Chooser, Question) {}

  void SetUp() override {
    Control_Panel.show();
    // Without a window manager nothing activates a window by itself.
    Control_Panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Control_Panel));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View()));
  }

  TViewWindow& View() { return Control_Panel.ViewWindow(); }

  // The panel's controls: an input field by its row in PanelFields, a
  // button or a read-out by its name.
  QLineEdit* Field(TFieldText field) { return Named<QLineEdit>(Control_Panel, PanelField(field).Name); }
  QPushButton* Button(const char* name) { return PanelButton(Control_Panel, name); }
  QLineEdit* ReadOut(const char* name) { return Named<QLineEdit>(Control_Panel, name); }

  void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
  void PressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

  // Puts the focus into a field the way a user does, by clicking it.
  void Enter(QLineEdit* field) {
    Click(field);
    ASSERT_EQ(QApplication::focusWidget(), field);
  }

  // Resizes the view window's client area and waits until it has that size.
  void ResizeView(int width, int height) {
    View().resize(width, height);
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().size() == QSize(width, height); }));
  }

  TRecordingReporter Reporter;
  TRecordingChooser Chooser;
  TAnsweringQuestion Question;
  TControl_Panel Control_Panel;
};

// Counts the paints that reach a control, and calls AfterPaint (when set)
// with the count after each.
class TPaintCounter final : public QObject {
public:
  explicit TPaintCounter(QWidget* control) : Control(control) { Control->installEventFilter(this); }
  ~TPaintCounter() override { Control->removeEventFilter(this); }
  TPaintCounter(const TPaintCounter&) = delete;
  TPaintCounter& operator=(const TPaintCounter&) = delete;

  int Paints = 0;
  std::function<void(int)> AfterPaint;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != Control || event->type() != QEvent::Paint) return false;
    ++Paints;
    if (AfterPaint) AfterPaint(Paints);
    return false;
  }

private:
  QWidget* Control;
};

// Input as the window system delivers it: to the window, in the window's
// coordinates, when the event loop or a run's message processing next gets
// to it. A run keeps such input waiting, unlike input sent straight to a
// widget. The event is made when it is delivered, as Qt makes the window
// system's: Qt shares the point of a mouse event with the pointing device,
// and making the next one would move it.
inline void PostToWindow(QWidget* window, std::function<std::unique_ptr<QEvent>()> make) {
  QWindow* handle = window->windowHandle();
  QMetaObject::invokeMethod(
      handle, [handle, make] { QCoreApplication::sendEvent(handle, make().get()); }, Qt::QueuedConnection);
}

inline void PostMouse(QWidget* control, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
  QWidget* window = control->window();
  const QPointF local = control->mapTo(window, at);
  const QPointF global = control->mapToGlobal(at);
  PostToWindow(window, [=] {
    return std::make_unique<QMouseEvent>(type, local, local, global, button, held, Qt::NoModifier);
  });
}

inline void PostClick(QWidget* control) {
  const QPoint centre = control->rect().center();
  PostMouse(control, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
  PostMouse(control, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
}

inline void PostKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {}) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    PostToWindow(window, [=] { return std::make_unique<QKeyEvent>(type, key, modifiers, text); });
}

// The window's close button.
inline void PostClose(QWidget* window) { QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent); }

// Runs the application's event loop as the program does after start-up, and
// returns its exit code; a watchdog ends a loop that nothing else ends with
// WatchdogCode.
constexpr int WatchdogCode = 99;

inline int RunEventLoop() {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(WatchdogCode); });
  watchdog.start(60000);
  return QApplication::exec();
}

using TMethod = TRunMethod;

// The same run on the windowless host: the picture the program must show.
struct THeadlessRun {
  THeadlessRun(const TPanelTexts& texts, TMethod method) {
    View.SetImageSize(PictureSize, PictureSize);
    TRenderer renderer(View, Host);
    renderer.Run(PanelRequest(texts, method));
  }

  TDraw3D View;
  THeadlessHost Host;
};

// A file of this test alone, as ctest runs the tests side by side: of this
// test and this process, since the same test may run at the same time under
// another locale, and a dialog would ask before replacing a file that the
// other one saved.
inline std::string TemporaryFile(const std::string& name) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string process = std::to_string(QCoreApplication::applicationPid());
  return (std::filesystem::temp_directory_path() / ("vantora_" + test + "_" + process + "_" + name)).string();
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Pixels whose three bytes differ between two pictures of one size.
inline long DifferingPixels(const TImage& a, const TImage& b) {
  long differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int byte = 0; byte < 3; ++byte)
        if (a.ScanLine(y)[3 * x + byte] != b.ScanLine(y)[3 * x + byte]) {
          ++differing;
          break;
        }
  return differing;
}
