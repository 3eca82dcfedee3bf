// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "PanelFixture.h"
#include "app/ExportName.h"
#include "app/PictureExport.h"
#include "tools/RenderTool.h"

namespace {

// The file vantora-render writes for a view of the default surface.
std::string RenderedBytes(const char* alfa, const char* beta) {
  const std::string out = TemporaryFile("rendered.png");
  std::ostringstream output;
  std::ostringstream errors;
  const int code = RunRenderTool({"--alfa", alfa, "--beta", beta, "--out", out}, output, errors);
  EXPECT_EQ(code, 0) << errors.str();
  std::string bytes = FileBytes(out);
  std::filesystem::remove(out);
  return bytes;
}

// Pixels of a 32-bit image that differ from the picture's.
long DifferingFromPicture(const QImage& image, const TImage& picture) {
  if (image.size() != QSize(picture.Width(), picture.Height())) return -1;
  long differing = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x)
      if (image.pixel(x, y) != qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x])) ++differing;
  }
  return differing;
}

class TExport : public TPanelTest {
protected:
  void SetUp() override {
    TPanelTest::SetUp();
    // The keys belong to the view window, which the user has clicked into.
    View().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
    // A view that is not the panel's default, turned there by a drag.
    QTest::mousePress(View().Image(), Qt::LeftButton, {}, QPoint(250, 250));
    QTest::mouseRelease(View().Image(), Qt::LeftButton, {}, QPoint(150, 275));
    ASSERT_EQ(Control_Panel.Text(&TViewTexts::Alfa), "80");
    ASSERT_EQ(Control_Panel.Text(&TViewTexts::Beta), "37.5");
    ASSERT_TRUE(Reporter.Messages.empty());
  }

  void TearDown() override { std::filesystem::remove(Saved); }

  void PressCtrl(Qt::Key key) { QTest::keyClick(&View(), key, Qt::ControlModifier); }

  const std::string Saved = TemporaryFile("saved.png");
};

TEST_F(TExport, CtrlSSavesThePictureAsVantoraRenderWritesIt) {
  Chooser.File = Saved;
  PressCtrl(Qt::Key_S);

  ASSERT_EQ(Chooser.Parents, std::vector<QWidget*>{&View()});
  EXPECT_TRUE(Reporter.Messages.empty());
  // The foot of the view window says where the picture went.
  const QLabel* status = Named<QLabel>(View(), "Status");
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->text().toStdString(), "Saved " + std::filesystem::path(Saved).filename().string());
  const std::string bytes = FileBytes(Saved);
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes == RenderedBytes("80", "37.5"));
  // The picture as it is shown, all 500 x 500 pixels of it.
  EXPECT_EQ(DifferingFromPicture(QImage(QString::fromStdString(Saved)).convertToFormat(QImage::Format_RGB32),
                                 View().Picture()),
            0);
}

TEST_F(TExport, NothingIsWrittenWhenTheDialogIsCancelled) {
  Chooser.File.clear();
  PressCtrl(Qt::Key_S);
  EXPECT_EQ(Chooser.Parents.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Saved));
  EXPECT_TRUE(Reporter.Messages.empty());
}

struct TFailedWrite {
  std::string File;
  const char* Reason;
};

// A write that fails names the file and the reason; nothing else changes.
TEST_F(TExport, AFailedWriteIsReportedWithTheFileAndTheReason) {
  std::vector<TFailedWrite> failures = {
      {TemporaryFile("no-such-folder/picture.png"), "No such file or directory"},
      {std::filesystem::temp_directory_path().string(), "Is a directory"},
  };
  // A device that takes no data: the file opens, the writing fails.
  if (std::filesystem::exists("/dev/full")) failures.push_back({"/dev/full", "No space left on device"});

  const std::vector<std::uint8_t> picture(View().Picture().Bits(),
                                          View().Picture().Bits() + 500 * View().Picture().BytesPerLine());
  const QString timeSort = ReadOut("EditTimeSort")->text();
  for (const TFailedWrite& failure : failures) {
    SCOPED_TRACE(failure.File);
    Reporter.Messages.clear();
    Chooser.File = failure.File;
    PressCtrl(Qt::Key_S);
    ASSERT_EQ(Reporter.Messages.size(), 1u);
    const std::string& message = Reporter.Messages.front();
    EXPECT_EQ(message.rfind("The picture was not saved: ", 0), 0u) << message;
    EXPECT_NE(message.find(failure.File), std::string::npos) << message;
    EXPECT_NE(message.find(failure.Reason), std::string::npos) << message;
  }
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), View().Picture().Bits()));
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Alfa), "80");
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), timeSort);
}

// A save that fails part way, here beyond a file size limit (as under
// ulimit -f), leaves the file that was there as it was and nothing beside it.
TEST_F(TExport, AFailedSaveLeavesTheOldFileAsItWas) {
  std::ofstream(Saved) << "the old picture";
  Chooser.File = Saved;
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limited{4096, before.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  PressCtrl(Qt::Key_S);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, signalBefore);

  ASSERT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_EQ(Reporter.Messages.front(),
            "The picture was not saved: cannot write " + Saved + ": " + std::strerror(EFBIG));
  EXPECT_EQ(FileBytes(Saved), "the old picture");
  const std::string leftover = "." + std::filesystem::path(Saved).filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(leftover)) << entry.path();
}

TEST_F(TExport, CtrlCCopiesThePictureToTheClipboard) {
  QGuiApplication::clipboard()->clear();
  PressCtrl(Qt::Key_C);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(DifferingFromPicture(copied.convertToFormat(QImage::Format_RGB32), View().Picture()), 0);
  EXPECT_TRUE(Chooser.Parents.empty());
  EXPECT_TRUE(Reporter.Messages.empty());
}

// The one test with the real dialog: a timer finds it, checks how it is set
// up, types a file name and accepts it; a watchdog closes whatever modal
// window is left so that the test cannot hang.
TEST(TSaveDialog, AsksForThePngFileAndSavesThere) {
  TRecordingReporter reporter;
  TControl_Panel Control_Panel(reporter);
  Control_Panel.show();
  TViewWindow& view = Control_Panel.ViewWindow();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QTest::mouseClick(PanelButton(Control_Panel, "Button1"), Qt::LeftButton);
  const std::string saved = TemporaryFile("dialog.png");
  std::filesystem::remove(saved);

  struct TSeen {
    bool Found = false;
    QString Title;
    QStringList Filters;
    QString SuggestedName;
    bool Saves = false;
    bool Native = true;
  } seen;
  bool watchdogFired = false;

  QTimer typist;
  typist.setInterval(10);
  QObject::connect(&typist, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || seen.Found) return;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) return;
    seen.Found = true;
    seen.Title = dialog->windowTitle();
    seen.Filters = dialog->nameFilters();
    seen.SuggestedName = name->text();
    seen.Saves = dialog->acceptMode() == QFileDialog::AcceptSave;
    seen.Native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    // The user goes to the folder, types a name and presses Return; the
    // dialog adds the ".png".
    dialog->setDirectory(QString::fromStdString(std::filesystem::temp_directory_path().string()));
    name->clear();
    QTest::keyClicks(name, QString::fromStdString(std::filesystem::path(saved).stem().string()));
    // The list of matching names that typing opens would take the Return.
    if (QCompleter* completer = name->completer()) completer->popup()->hide();
    QTest::keyClick(name, Qt::Key_Return);
  });
  // It goes on closing, since closing one box may uncover another.
  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    watchdogFired = true;
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  typist.start();
  watchdog.start(20000);

  QTest::keyClick(&view, Qt::Key_S, Qt::ControlModifier);

  EXPECT_FALSE(watchdogFired);
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(seen.Title, QStringLiteral("Save Picture"));
  EXPECT_EQ(seen.Filters, QStringList{QStringLiteral("PNG files (*.png)")});
  EXPECT_EQ(seen.SuggestedName, QStringLiteral("vantora.png"));
  EXPECT_TRUE(seen.Saves);
  EXPECT_FALSE(seen.Native);
  EXPECT_TRUE(reporter.Messages.empty());
  EXPECT_TRUE(FileBytes(saved) == RenderedBytes("30", "25"));
  std::filesystem::remove(saved);
}

// The export dialogs as the user meets them: each suggests a name in the
// form of the filter it has selected, so that accepting the suggestion
// writes that form under its own extension and asks nothing more.
TEST(TExportDialogs, SuggestANameInTheFormOfTheSelectedFilter) {
  struct TCase {
    const char* Title;
    TExportFile (TFileChooser::*Choose)(QWidget*);
    QStringList Filters;
    const char* Selected;
    const char* Name;
    TExportFormat Format;
  };
  const QStringList meshes{QStringLiteral("OBJ meshes (*.obj)"), QStringLiteral("STL meshes (*.stl)"),
                           QStringLiteral("PLY meshes (*.ply)")};
  const TCase cases[] = {
      {"Export", &TFileChooser::ChooseExportFile,
       QStringList{QStringLiteral("SVG files (*.svg)"), QStringLiteral("PDF files (*.pdf)")} + meshes,
       "SVG files (*.svg)", "vantora.svg", TExportFormat::Svg},
      {"Export Solid", &TFileChooser::ChooseSolidFile, meshes, "STL meshes (*.stl)", "vantora.stl",
       TExportFormat::Stl},
  };
  // A folder of its own, where no file of that name asks to be replaced.
  const std::filesystem::path folder = TemporaryFile("dialogs");
  std::filesystem::create_directory(folder);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    struct TSeen {
      bool Found = false;
      std::string Title;
      QStringList Filters;
      std::string Selected;
      std::string Name;
    } seen;
    QTimer accepter;
    accepter.setInterval(10);
    QObject::connect(&accepter, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || seen.Found) return;
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr) return;
      seen = {true, dialog->windowTitle().toStdString(), dialog->nameFilters(),
              dialog->selectedNameFilter().toStdString(), name->text().toStdString()};
      dialog->setDirectory(QString::fromStdString(folder.string()));
      // The user accepts the suggestion as it stands.
      QTest::keyClick(name, Qt::Key_Return);
    });
    bool watchdogFired = false;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      watchdogFired = true;
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    accepter.start();
    watchdog.start(20000);
    const TExportFile chosen = (SaveDialogChooser().*c.Choose)(nullptr);
    EXPECT_FALSE(watchdogFired);
    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(seen.Title, c.Title);
    EXPECT_EQ(seen.Filters.join(QStringLiteral(";")).toStdString(), c.Filters.join(QStringLiteral(";")).toStdString());
    EXPECT_EQ(seen.Selected, c.Selected);
    EXPECT_EQ(seen.Name, c.Name);
    EXPECT_EQ(chosen.File, (folder / c.Name).string());
    EXPECT_EQ(chosen.Filter, c.Format);
    EXPECT_FALSE(ExportNameFor(chosen.File, chosen.Filter).Renamed);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
