// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>

#include "../tools/SvgReader.h"
#include "PanelFixture.h"
#include "app/ExportName.h"
#include "app/ViewMenu.h"
#include "base/NumberText.h"
#include "graphics/PictureDifference.h"
#include "graphics/VisiblePart.h"
#include "io/MeshFiles.h"
#include "io/VectorFile.h"
#include "render/SurfaceGrid.h"
#include "render/SurfaceMesh.h"

namespace {

// The run vantora-render --colour COLOUR --light makes of the same texts,
// through the same core, with a record of what it painted.
struct TChosenRun {
  TChosenRun(const TPanelTexts& texts, std::optional<std::string> colour, bool light) {
    View.SetImageSize(PictureSize, PictureSize);
    View.Record = &Record;
    TRenderer renderer(View, Host);
    renderer.Run(PanelRequest(texts, TRunMethod::Sort, std::move(colour), light));
  }

  TDraw3D View;
  TPaintRecord Record;
  THeadlessHost Host;
};

// Lines of a text that start with `start`.
long LinesStarting(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  long count = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(start, 0) == 0) ++count;
  return count;
}

class TViewMenuTest : public TPanelTest {
protected:
  TViewMenuTest() { Control_Panel.ViewMenu().SetExportProgress(Progress); }

  TRecordingProgress Progress;
  QMenu& Menu() { return Control_Panel.ViewMenu().Menu(); }

  // The menu's entry of that text, in the menu or its submenus.
  QAction* Entry(const char* text) {
    for (QAction* action : Menu().findChildren<QAction*>())
      if (action->text() == QString::fromUtf8(text)) return action;
    for (QMenu* submenu : Menu().findChildren<QMenu*>())
      for (QAction* action : submenu->actions())
        if (action->text() == QString::fromUtf8(text)) return action;
    throw std::logic_error(std::string("no menu entry ") + text);
  }

  void Choose(const char* text) { Entry(text)->trigger(); }

  void Sort() { Click(Button("Button1")); }

  void ExpectPicture(const TImage& expected) {
    EXPECT_EQ(DifferingPixels(View().Picture(), expected), 0);
  }
};

TEST_F(TViewMenuTest, TheMenuHasItsEntriesAndTwoColoursIsChosen) {
  QMenu* colours = Named<QMenu>(View(), "ColoursMenu");
  std::vector<std::string> texts;
  for (const QAction* action : colours->actions()) texts.push_back(action->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"Two colours", "By height", "By formula..."}));
  for (const QAction* action : colours->actions()) {
    EXPECT_TRUE(action->isCheckable());
    ASSERT_NE(action->actionGroup(), nullptr);
    EXPECT_TRUE(action->actionGroup()->isExclusive());
  }
  EXPECT_TRUE(Entry("Two colours")->isChecked());

  texts.clear();
  for (const QAction* action : Menu().actions())
    if (!action->isSeparator()) texts.push_back(action->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"Open Scene...", "Save Scene...", "Surfaces", "Colours", "Light",
                                             "Lines", "Level Lines...", "Depth", "Differences", "Play...",
                                             "Export Animation...", "Save Picture...", "Copy", "Export...",
                                             "Export solid...", "About Vantora..."}));
  for (const char* checkable : {"Light", "Lines"}) {
    EXPECT_TRUE(Entry(checkable)->isCheckable());
    EXPECT_FALSE(Entry(checkable)->isChecked());
  }
}

// A right click on the picture and the Menu key both open the menu, as the
// window system delivers them.
TEST_F(TViewMenuTest, ARightClickAndTheMenuKeyOpenTheMenu) {
  View().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
  const QPoint at(120, 200);
  PostMouse(View().Image(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  PostMouse(View().Image(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Menu().isVisible(); }));
  EXPECT_EQ(Menu().pos(), View().Image()->mapToGlobal(at));
  Menu().hide();

  View().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
  // The window system turns the Menu key into a context menu event of the
  // window with the focus (Qt's offscreen platform has no keyboard to do so).
  PostToWindow(&View(), [] {
    return std::make_unique<QContextMenuEvent>(QContextMenuEvent::Keyboard, QPoint(10, 10));
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return Menu().isVisible(); }));
  Menu().hide();
}

// About names the program, its version and its licence, and changes
// nothing else: no error, no run, the panel's buttons as they were.
TEST_F(TViewMenuTest, AboutShowsTheNameVersionAndLicence) {
  Choose("About Vantora...");
  ASSERT_EQ(Reporter.Abouts.size(), 1u);
  EXPECT_EQ(Reporter.Abouts[0], std::string("Vantora ") + VANTORA_VERSION +
                                    "\nLicence: GPL-3.0-or-later\n"
                                    "This is free software: you are free to change and redistribute it. "
                                    "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_TRUE(Reporter.Messages.empty());
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("0"));
}

// The real About box, read and closed by a timer; a watchdog closes
// whatever modal window is left, so that the test cannot hang.
TEST(TAboutBox, ShowsTheTextWithTheProgramIconCaptionAndOneOkButton) {
  TMessageBoxReporter reporter;
  QString title;
  QString text;
  QStringList buttons;
  bool hasIcon = false;
  Qt::TextFormat format = Qt::AutoText;
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    title = box->windowTitle();
    text = box->text();
    for (const QAbstractButton* button : box->buttons()) buttons << button->text();
    hasIcon = !box->iconPixmap().isNull();
    format = box->textFormat();
    box->button(QMessageBox::Ok)->click();
  });
  bool watchdogFired = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    watchdogFired = true;
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start();
  watchdog.start(20000);

  reporter.ShowAbout("Vantora 1.2.3\nLicence: <b>GPL</b>\n");
  EXPECT_FALSE(watchdogFired);
  EXPECT_EQ(title, QStringLiteral("About Vantora"));
  // Shown as it is, never taken for markup.
  EXPECT_EQ(text, QStringLiteral("Vantora 1.2.3\nLicence: <b>GPL</b>\n"));
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
  EXPECT_TRUE(hasIcon);
}

struct TChoiceCase {
  const char* Colour;
  bool Light;
};

// By height colours by the z formula as the panel holds it when the run
// starts, Light lights; the picture is the one the renderer gives for the
// same texts with --colour "<z formula>" / --light, pixel for pixel.
TEST_F(TViewMenuTest, ChoicesPaintTheNextRunAsTheRendererPaintsThem) {
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "2*sin(s)+r/4");
  const TChosenRun flat(Control_Panel.Texts(), std::nullopt, false);
  const TChoiceCase cases[] = {{"By height", false}, {"Two colours", true}, {"By height", true}};
  for (const TChoiceCase& choice : cases) {
    SCOPED_TRACE(std::string(choice.Colour) + (choice.Light ? " lit" : ""));
    Choose(choice.Colour);
    if (Entry("Light")->isChecked() != choice.Light) Choose("Light");
    Sort();
    const bool byHeight = std::string(choice.Colour) == "By height";
    const TChosenRun expected(Control_Panel.Texts(), byHeight ? std::optional<std::string>("2*sin(s)+r/4") : std::nullopt,
                              choice.Light);
    ASSERT_TRUE(expected.Host.Errors.empty());
    ExpectPicture(expected.View.Image);
    EXPECT_GT(DifferingPixels(View().Picture(), flat.View.Image), 1000);
  }
  // The z formula is read at each run: typed anew, it colours the next one.
  Choose("By height");
  Choose("Light");
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "r/3");
  Sort();
  ExpectPicture(TChosenRun(Control_Panel.Texts(), "r/3", false).View.Image);
}

// Back to Two colours, the picture is today's again, byte for byte, after
// a coloured and lit run and for a drag step too.
TEST_F(TViewMenuTest, TwoColoursGivesBackTheFlatPicture) {
  const THeadlessRun today(Control_Panel.Texts(), TMethod::Sort);
  Choose("By height");
  Choose("Light");
  Sort();
  ASSERT_GT(DifferingPixels(View().Picture(), today.View.Image), 1000);
  Choose("Two colours");
  Choose("Light");
  Sort();
  ExpectPicture(today.View.Image);
  EXPECT_TRUE(Reporter.Messages.empty());
}

// A drag step runs Sort, and so takes the choices too.
TEST_F(TViewMenuTest, ADragStepPaintsWithTheChoices) {
  Choose("By height");
  const QPoint from(250, 250);
  const QPoint to(240, 250);
  QTest::mousePress(View().Image(), Qt::LeftButton, {}, from);
  QTest::mouseMove(View().Image(), to);
  QTest::mouseRelease(View().Image(), Qt::LeftButton, {}, to);
  const double alfa = FieldToReal(&TViewTexts::Alfa, PanelField(&TViewTexts::Alfa).Default);
  ASSERT_EQ(Control_Panel.Text(&TViewTexts::Alfa), ShortestText(alfa + 5));
  const TPanelTexts texts = Control_Panel.Texts();
  ExpectPicture(TChosenRun(texts, texts.Surface.RovZ, false).View.Image);
}

TEST_F(TViewMenuTest, ByFormulaAsksAndKeepsTheChoiceWhenCancelledOrEmpty) {
  Choose("By height");
  for (const std::optional<std::string>& answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
    Question.Answer = answer;
    Choose("By formula...");
    EXPECT_TRUE(Entry("By height")->isChecked());
    EXPECT_EQ(Control_Panel.ViewMenu().Choices().Colour, TColourChoice::ByHeight);
  }
  Question.Answer = "r*s";
  Choose("By formula...");
  EXPECT_TRUE(Entry("By formula...")->isChecked());
  Sort();
  ExpectPicture(TChosenRun(Control_Panel.Texts(), "r*s", false).View.Image);
  // The dialog starts from the formula typed before.
  Question.Answer.reset();
  Choose("By formula...");
  EXPECT_EQ(Question.Asked.back(), "r*s");
  EXPECT_TRUE(Entry("By formula...")->isChecked());
}

// A colour formula that fails on the grid ends the run with the language's
// message in the error box, as the panel's formulas do; the box names the
// formula, which no field shows, and so does the run.
TEST_F(TViewMenuTest, ABadColourFormulaGivesItsMessageNamingIt) {
  struct TBad {
    const char* Formula;
    const char* Message;
  };
  // The last compiles, and fails as it is evaluated.
  const TBad bad[] = {{"sqrt(s-5)", "Záporný argument odmocniny"},
                      {"ln(s-5)", "Nepřípustný argument logaritmu"},
                      {"2*", "Chybný výraz"}};
  for (const TBad& formula : bad) {
    SCOPED_TRACE(formula.Formula);
    Reporter.Messages.clear();
    Question.Answer = formula.Formula;
    Choose("By formula...");
    Sort();
    const std::string named = std::string("colour(r,s) = ") + formula.Formula;
    EXPECT_EQ(Reporter.Messages, std::vector<std::string>{formula.Message + ("\n" + named)});
    EXPECT_EQ(Control_Panel.LastOutcome().Formula, named);
  }
  // The panel's own formulas stand in their fields: the box gives the
  // message alone.
  Reporter.Messages.clear();
  Choose("Two colours");
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "sqrt(s-5)");
  Sort();
  EXPECT_EQ(Reporter.Messages, std::vector<std::string>{"Záporný argument odmocniny"});
}

// The dialog's formula is compiled as it is given: one that would end the
// next run at once is told there, naming it, and the colours stay as they
// were; the dialog then starts from it, to be mended.
TEST_F(TViewMenuTest, TheColourDialogRefusesAFormulaThatDoesNotCompile) {
  struct TRefused {
    std::string Formula;
    const char* Message;
  };
  const TRefused refused[] = {
      {"sin(", "Chybny vyraz"},
      {"sin (r)", "Chybny vyraz"},
      {"1..5", "Chybne cislo"},
      {"1e999", "Chybny vyraz"},
      {"1" + std::string(400, '0'), "Floating point overflow"},
      {"r*(s", "Chybny vyraz"},
  };
  Choose("By height");
  for (const TRefused& formula : refused) {
    SCOPED_TRACE(formula.Formula);
    Reporter.Messages.clear();
    Question.Answer = formula.Formula;
    Choose("By formula...");
    EXPECT_EQ(Reporter.Messages,
              std::vector<std::string>{std::string(formula.Message) + "\ncolour(r,s) = " + formula.Formula});
    EXPECT_TRUE(Entry("By height")->isChecked());
    EXPECT_EQ(Control_Panel.ViewMenu().Choices().Colour, TColourChoice::ByHeight);
  }
  Question.Answer.reset();
  Choose("By formula...");
  EXPECT_EQ(Question.Asked.back(), "r*(s");
  // The runs go on by height, without a message.
  Reporter.Messages.clear();
  Sort();
  EXPECT_TRUE(Reporter.Messages.empty());
  ExpectPicture(TChosenRun(Control_Panel.Texts(), Control_Panel.Texts().Surface.RovZ, false).View.Image);
}

// Export to SVG writes what stays visible of the picture of the last run as
// paths; to OBJ the mesh of the run's grid.
TEST_F(TViewMenuTest, ExportWritesTheLastRunsPictureAndGridThatParseBack) {
  Choose("By height");
  Choose("Light");
  Click(Button("Start_Button"));
  const TPanelTexts texts = Control_Panel.Texts();

  Chooser.File = TemporaryFile("view.svg");
  Chooser.Filter = TExportFormat::Svg;
  Choose("Export...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  const std::string svg = FileBytes(Chooser.File);
  std::filesystem::remove(Chooser.File);
  const TXmlDocument document = ReadXml(svg);
  ASSERT_EQ(document.Problem, "");
  const long paths = std::count_if(document.Elements.begin(), document.Elements.end(),
                                   [](const TXmlElement& element) { return element.Name == "path"; });
  // The same Layers run, recorded.
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  TPaintRecord record;
  view.Record = &record;
  THeadlessHost host;
  TRenderer(view, host).Run(PanelRequest(texts, TRunMethod::Layers, texts.Surface.RovZ, true));
  ASSERT_GT(record.Primitives.size(), 1000u);
  const std::optional<TPaintRecord> visible = VisiblePart(record, {});
  ASSERT_TRUE(visible);
  EXPECT_GT(paths, 500);
  EXPECT_LT(paths, static_cast<long>(visible->Primitives.size()));
  std::string expected;
  std::string problem;
  ASSERT_EQ(EncodeVectorFile(record, TVectorFormat::Svg, expected, problem), TVectorOutcome::Done) << problem;
  // The same paths in the same order with the same attributes; only the id
  // cairo numbers its pages by, counted over the process, may differ.
  const TXmlDocument expectedDocument = ReadXml(expected);
  ASSERT_EQ(document.Elements.size(), expectedDocument.Elements.size());
  for (std::size_t i = 0; i < document.Elements.size(); ++i) {
    TXmlElement got = document.Elements[i];
    TXmlElement want = expectedDocument.Elements[i];
    got.Attributes.erase("id");
    want.Attributes.erase("id");
    ASSERT_EQ(got.Name, want.Name) << i;
    ASSERT_EQ(got.Attributes, want.Attributes) << i;
  }
  // Painting it again leaves the window and the read-outs alone.
  EXPECT_EQ(DifferingPixels(View().Picture(), view.Image), 0);

  // A name without an extension gets the filter's.
  Chooser.File = TemporaryFile("view-mesh");
  Chooser.Filter = TExportFormat::Obj;
  Choose("Export...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  const std::string obj = FileBytes(Chooser.File + ".obj");
  std::filesystem::remove(Chooser.File + ".obj");
  TSurfaceGrid grid;
  THeadlessHost gridHost;
  ASSERT_EQ(TRenderer(view, gridHost).EvaluateGrid(PanelRequest(texts, TRunMethod::Sort), grid).Kind,
            TOutcomeKind::Completed);
  const TMesh mesh = SurfaceMesh(grid, 0.0).Mesh;
  EXPECT_EQ(LinesStarting(obj, "v "), static_cast<long>(mesh.Vertices.size()));
  // The default grid: 40 x 20 cells, two triangles each.
  EXPECT_EQ(LinesStarting(obj, "f "), 1600);
}

// The filter chosen names the form; the name gets its extension where it
// has none, and where it has another, in its place if the user allows.
TEST(TExportName, TheFilterNamesTheFormAndTheNameGetsItsExtension) {
  struct TCase {
    const char* Typed;
    TExportFormat Filter;
    const char* File;
    bool Renamed;
  };
  const TCase cases[] = {
      {"a.svg", TExportFormat::Svg, "a.svg", false},
      {"a.PDF", TExportFormat::Pdf, "a.PDF", false},   // in any case
      {"a.Ply", TExportFormat::Ply, "a.Ply", false},
      {"a", TExportFormat::Pdf, "a.pdf", false},
      {"a.", TExportFormat::Stl, "a.stl", false},       // a point alone is no extension
      {"/tmp/x.d/a", TExportFormat::Obj, "/tmp/x.d/a.obj", false},  // nor is a folder's
      {".hidden", TExportFormat::Svg, ".hidden.svg", false},
      {"e3.png", TExportFormat::Svg, "e3.svg", true},
      {"a.svg", TExportFormat::Stl, "a.stl", true},
      {"a.obj", TExportFormat::Ply, "a.ply", true},
      {"a.tar.gz", TExportFormat::Pdf, "a.tar.pdf", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TExportName name = ExportNameFor(c.Typed, c.Filter);
    EXPECT_EQ(name.File, c.File);
    EXPECT_EQ(name.Renamed, c.Renamed);
  }
}

// A PDF export is one page of the picture's size; an STL one holds the
// grid's triangles, 50 bytes each after 84.
TEST_F(TViewMenuTest, ExportToPdfAndStlByTheFilter) {
  Sort();
  Chooser.File = TemporaryFile("view");
  Chooser.Filter = TExportFormat::Pdf;
  Choose("Export...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  const std::string pdf = FileBytes(Chooser.File + ".pdf");
  std::filesystem::remove(Chooser.File + ".pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 500 500 ]"), std::string::npos);

  Chooser.Filter = TExportFormat::Stl;
  Choose("Export...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  EXPECT_EQ(FileBytes(Chooser.File + ".stl").size(), 84u + 50u * 1600u);
  std::filesystem::remove(Chooser.File + ".stl");
}

// Whatever the name typed, the file holds the filter's form, under the
// form's extension: added where the name has none, put in place of
// another where the user allows it (asked first), and never written when
// the user cancels. The view window's foot then tells what was written.
TEST_F(TViewMenuTest, AnExportIsInTheFiltersFormUnderItsExtension) {
  struct TCase {
    const char* Typed;
    TExportFormat Filter;
    TRenameAnswer Answer;
    const char* Written;  // none: nothing is
    const char* Start;    // the first bytes of the form
    const char* Asked;    // the name offered, if the user is asked
  };
  const TCase cases[] = {
      {"e1", TExportFormat::Svg, TRenameAnswer::Rename, "e1.svg", "<?xml", nullptr},
      {"e2.SVG", TExportFormat::Svg, TRenameAnswer::Rename, "e2.SVG", "<?xml", nullptr},
      {"e3.png", TExportFormat::Svg, TRenameAnswer::Rename, "e3.svg", "<?xml", "e3.svg"},
      {"e4.png", TExportFormat::Svg, TRenameAnswer::KeepName, "e4.png", "<?xml", "e4.svg"},
      {"e5.png", TExportFormat::Svg, TRenameAnswer::Cancel, nullptr, nullptr, "e5.svg"},
      {"e6.svg", TExportFormat::Pdf, TRenameAnswer::Rename, "e6.pdf", "%PDF-", "e6.pdf"},
      {"e7.pdf", TExportFormat::Obj, TRenameAnswer::KeepName, "e7.pdf", "# ", "e7.obj"},
      {"e8", TExportFormat::Ply, TRenameAnswer::Rename, "e8.ply", "ply\n", nullptr},
      {"e9.obj", TExportFormat::Stl, TRenameAnswer::Rename, "e9.stl", "binary STL", "e9.stl"},
  };
  Sort();
  QLabel* status = Named<QLabel>(View(), "Status");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    status->clear();
    Chooser.Renames.clear();
    Chooser.File = TemporaryFile(c.Typed);
    Chooser.Filter = c.Filter;
    Chooser.Rename = c.Answer;
    Choose("Export...");
    EXPECT_TRUE(Reporter.Messages.empty());
    const auto renames = c.Asked == nullptr ? decltype(Chooser.Renames){}
                                            : decltype(Chooser.Renames){{Chooser.File, TemporaryFile(c.Asked)}};
    EXPECT_EQ(Chooser.Renames, renames);
    // The name typed, the name offered and the one written, whichever exist.
    std::set<std::string> files{Chooser.File};
    if (c.Asked != nullptr) files.insert(TemporaryFile(c.Asked));
    if (c.Written != nullptr) files.insert(TemporaryFile(c.Written));
    std::vector<std::string> existing;
    for (const std::string& file : files)
      if (std::filesystem::exists(file)) existing.push_back(file);
    if (c.Written == nullptr) {
      EXPECT_TRUE(existing.empty());
      EXPECT_EQ(status->text(), "");
      continue;
    }
    const std::string written = TemporaryFile(c.Written);
    EXPECT_EQ(FileBytes(written).rfind(c.Start, 0), 0u);
    EXPECT_EQ(existing, std::vector<std::string>{written});
    // A mesh is told with what it is: "Exported e8.ply: open: ...".
    const std::string told = status->text().toStdString();
    const std::string exported = "Exported " + std::filesystem::path(written).filename().string();
    const bool mesh = c.Filter == TExportFormat::Obj || c.Filter == TExportFormat::Stl || c.Filter == TExportFormat::Ply;
    EXPECT_EQ(told.substr(0, exported.size()), exported);
    EXPECT_EQ(told.size() > exported.size() && told.find(" triangles", exported.size()) != std::string::npos, mesh)
        << told;
    EXPECT_TRUE(status->isVisible());
    std::filesystem::remove(written);
  }
}

// Before the first run that paints there is nothing to save, copy or
// export: the entries are greyed and the keys do nothing. Once a run has
// painted they stay on, also after a run that ends before it paints.
TEST_F(TViewMenuTest, SavingAndExportingWaitForARunThatPaints) {
  const char* entries[] = {"Save Picture...", "Copy", "Export...", "Export solid..."};
  const auto enabled = [&] {
    std::vector<bool> states;
    for (const char* entry : entries) states.push_back(Entry(entry)->isEnabled());
    return states;
  };
  const std::vector<bool> none(4, false);
  const std::vector<bool> all(4, true);
  EXPECT_EQ(enabled(), none);
  Chooser.File = TemporaryFile("before.svg");
  Question.Thickness = "1";
  for (const char* entry : entries) Choose(entry);
  View().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&View(), Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Chooser.Parents.empty());
  EXPECT_TRUE(Question.AskedThickness.empty());
  EXPECT_FALSE(std::filesystem::exists(Chooser.File));
  EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());

  // A run refused before it paints leaves them off.
  Control_Panel.SetText(&TSurfaceTexts::RovX, "sin(");
  Sort();
  EXPECT_EQ(enabled(), none);
  Control_Panel.SetText(&TSurfaceTexts::RovX, PanelField(&TSurfaceTexts::RovX).Default);
  Sort();
  EXPECT_EQ(enabled(), all);
  QTest::keyClick(&View(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
  Control_Panel.SetText(&TSurfaceTexts::RovX, "sin(");
  Sort();
  EXPECT_EQ(enabled(), all);
}

// "Export solid..." asks for the thickness, then for a mesh file, and writes
// the solid of the last run's grid that thick; a thickness that is no
// number above 0 is told and nothing more is asked.
TEST_F(TViewMenuTest, ExportSolidWritesTheSolidOfTheThicknessTyped) {
  Sort();
  const TPanelTexts texts = Control_Panel.Texts();
  Chooser.File = TemporaryFile("solid.stl");
  Chooser.Filter = TExportFormat::Stl;
  Question.Thickness = "0.5";
  Choose("Export solid...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  EXPECT_EQ(Question.AskedThickness, std::vector<std::string>{"0.1"});
  EXPECT_EQ(Chooser.SolidAsks, 1);
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  TSurfaceGrid grid;
  THeadlessHost host;
  ASSERT_EQ(TRenderer(view, host).EvaluateGrid(PanelRequest(texts, TRunMethod::Sort), grid).Kind,
            TOutcomeKind::Completed);
  const TMesh solid = SurfaceMesh(grid, 0.5).Mesh;
  // Two sheets and the walls between them.
  ASSERT_GT(solid.Triangles.size(), 2u * 1600u);
  EXPECT_EQ(FileBytes(Chooser.File), StlBytes(solid));
  std::filesystem::remove(Chooser.File);

  const char* refused[] = {"0", "-1", "", "abc", "1,5", "1e999"};
  for (const char* thickness : refused) {
    SCOPED_TRACE(thickness);
    Reporter.Messages.clear();
    Question.Thickness = thickness;
    Choose("Export solid...");
    EXPECT_EQ(Reporter.Messages,
              std::vector<std::string>{std::string("The thickness must be a number above 0, not ") + thickness});
    EXPECT_EQ(Chooser.SolidAsks, 1);
    EXPECT_FALSE(std::filesystem::exists(Chooser.File));
  }
  // The question starts from what was typed last.
  Question.Thickness.reset();
  Choose("Export solid...");
  EXPECT_EQ(Question.AskedThickness.back(), "1e999");
  EXPECT_EQ(Chooser.SolidAsks, 1);
}

// A coloured run tells the range of its colour formula at the foot of the
// view window, its numbers with "." whatever the locale.
TEST_F(TViewMenuTest, AColouredRunShowsItsColourRange) {
  QLabel* status = Named<QLabel>(View(), "Status");
  Sort();
  EXPECT_FALSE(status->isVisible());
  Question.Answer = "s*r/2";
  Choose("By formula...");
  Sort();
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->text(), QStringLiteral("colour(r,s) from 0 to 19.7192"));
  Question.Answer = "-s";
  Choose("By formula...");
  Click(Button("Start_Button"));
  EXPECT_EQ(status->text(), QStringLiteral("colour(r,s) from -6.28 to -3.14"));
}

// Depth paints the picture vantora-render --method depth paints and tells
// its time; Differences runs the three methods and shows the Depth picture
// with the pixels where the painters differ marked, and how many.
TEST_F(TViewMenuTest, DepthAndDifferencesShowWhatTheRendererMakes) {
  QLabel* status = Named<QLabel>(View(), "Status");
  std::vector<TImage> pictures;
  for (const TRunMethod method : {TRunMethod::Layers, TRunMethod::Sort, TRunMethod::Depth}) {
    TDraw3D view;
    view.SetImageSize(PictureSize, PictureSize);
    THeadlessHost host;
    TRenderer renderer(view, host);
    ASSERT_EQ(renderer.Run(PanelRequest(TPanelTexts{}, method)).Outcome.Kind, TOutcomeKind::Completed);
    pictures.push_back(view.Image);
  }
  Choose("Depth");
  ExpectPicture(pictures[2]);
  EXPECT_TRUE(Control_Panel.LastRun().Completed);
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("Depth: "))) << status->text().toStdString();

  Choose("Differences");
  const TPictureDifference difference = MarkDifferences(pictures[2], pictures[0], pictures[1]);
  ExpectPicture(difference.Marked);
  EXPECT_EQ(difference.LayersPixels, 149);
  EXPECT_EQ(status->text(),
            QStringLiteral("Differing from Depth: Sort 0 pixels (magenta), Layers 149 (blue), both red"));
}

// An export that cannot be written leaves the old file and says why.
TEST_F(TViewMenuTest, AFailedExportKeepsTheOldFileAndReportsIt) {
  Sort();
  const std::string folder = TemporaryFile("folder.svg");
  std::filesystem::create_directory(folder);
  const std::string kept = folder + "/kept";
  std::ofstream(kept) << "old";
  struct TFailure {
    std::string File;
    TExportFormat Filter;
    const char* Reason;
  };
  const TFailure failures[] = {
      {folder, TExportFormat::Svg, "Is a directory"},
      {folder + "/no-such-folder/view.stl", TExportFormat::Stl, "No such file or directory"},
  };
  for (const TFailure& failure : failures) {
    SCOPED_TRACE(failure.File);
    Reporter.Messages.clear();
    Chooser.File = failure.File;
    Chooser.Filter = failure.Filter;
    Choose("Export...");
    ASSERT_EQ(Reporter.Messages.size(), 1u);
    const std::string& message = Reporter.Messages.front();
    EXPECT_EQ(message.rfind("The export was not written: ", 0), 0u) << message;
    EXPECT_NE(message.find(failure.File), std::string::npos) << message;
    EXPECT_NE(message.find(failure.Reason), std::string::npos) << message;
  }
  EXPECT_EQ(FileBytes(kept), "old");
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  std::filesystem::remove_all(folder);

  // A mesh of a grid that cannot be evaluated is not written: the file
  // there stays as it was.
  const std::string old = TemporaryFile("old.obj");
  std::ofstream(old) << "old";
  Control_Panel.SetText(&TSurfaceTexts::RovY, "cos(r");
  Sort();
  Reporter.Messages.clear();
  Chooser.File = old;
  Chooser.Filter = TExportFormat::Obj;
  Choose("Export...");
  EXPECT_EQ(Reporter.Messages,
            std::vector<std::string>{"The export was not written: Chybny vyraz\ny(r,s) = cos(r"});
  EXPECT_EQ(FileBytes(old), "old");
  std::filesystem::remove(old);
}

// A mesh export of a surface that is not a surface a slicer takes as it is,
// or with holes where a formula fails, is written and that is told; an
// open or closed one is not worth a word.
TEST_F(TViewMenuTest, AMeshExportTellsAOneSidedSurfaceAndHoles) {
  Control_Panel.SetText(&TSurfaceTexts::RovX, "(4+s*cos(r/2))*cos(r)");
  Control_Panel.SetText(&TSurfaceTexts::RovY, "(4+s*cos(r/2))*sin(r)");
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "s*sin(r/2)");
  Control_Panel.SetText(&TSurfaceTexts::R2, "6.2831853072");
  Control_Panel.SetText(&TSurfaceTexts::S1, "-1.5");
  Control_Panel.SetText(&TSurfaceTexts::S2, "1.5");
  Control_Panel.SetText(&TSurfaceTexts::SegmR, "60");
  Control_Panel.SetText(&TSurfaceTexts::SegmS, "8");
  Sort();
  Reporter.Messages.clear();
  Chooser.File = TemporaryFile("moebius.obj");
  Chooser.Filter = TExportFormat::Obj;
  Choose("Export...");
  EXPECT_EQ(Reporter.Messages,
            std::vector<std::string>{Chooser.File + ": open: 120 boundary edges, not orientable, 960 triangles"});
  EXPECT_EQ(LinesStarting(FileBytes(Chooser.File), "f "), 960);

  // Half a strip, two-sided, with holes: its points of s below 0 fail.
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "sqrt(s)");
  Sort();
  Reporter.Messages.clear();
  Choose("Export...");
  EXPECT_EQ(Reporter.Messages,
            std::vector<std::string>{Chooser.File +
                                     " has holes at 244 grid points where a formula fails (Záporný argument odmocniny)"});
  std::filesystem::remove(Chooser.File);
}

// A picture's export tells its progress, the repaint of the run and the
// encoding both counted, to the window's progress; cancelled during either,
// it writes nothing, leaves the old file as it was and says nothing.
TEST_F(TViewMenuTest, ACancelledExportWritesNothing) {
  Sort();
  for (const char* name : {"cancelled.svg", "cancelled.pdf"}) {
    SCOPED_TRACE(name);
    Chooser.File = TemporaryFile(name);
    Chooser.Filter = std::string_view(name).ends_with(".pdf") ? TExportFormat::Pdf : TExportFormat::Svg;
    Progress.CancelAt = 2.0;
    Progress.Shares.clear();
    Choose("Export...");
    ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
    EXPECT_EQ(Progress.Parents, std::vector<QWidget*>(Progress.Parents.size(), &View()));
    const std::vector<double> shares = Progress.Shares;
    ASSERT_GE(shares.size(), 3u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_LT(shares.front(), 0.5);  // the repaint
    EXPECT_GT(shares.back(), 0.5);   // the encoding
    EXPECT_LE(shares.back(), 1.0);

    for (const double cancelAt : {shares.front(), shares.back()}) {
      SCOPED_TRACE(cancelAt);
      std::ofstream(Chooser.File, std::ios::trunc) << "old";
      Progress.CancelAt = cancelAt;
      Progress.Shares.clear();
      Choose("Export...");
      // The export stopped at the cancel: it told nothing after it.
      EXPECT_EQ(Progress.Shares.size(),
                static_cast<std::size_t>(std::count_if(shares.begin(), shares.end(),
                                                       [cancelAt](double share) { return share < cancelAt; })) +
                    1);
      EXPECT_TRUE(Reporter.Messages.empty());
      EXPECT_EQ(FileBytes(Chooser.File), "old");
    }
    std::filesystem::remove(Chooser.File);
  }
}

// The run vantora-render makes of the same texts by `method`, with level
// lines of `levels` when given.
TImage RendererPicture(const TPanelTexts& texts, TRunMethod method, std::optional<TLevelRequest> levels = {}) {
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  THeadlessHost host;
  TRenderer renderer(view, host);
  TRunRequest request = PanelRequest(texts, method);
  request.Levels = std::move(levels);
  EXPECT_EQ(renderer.Run(request).Outcome.Kind, TOutcomeKind::Completed);
  return view.Image;
}

// With Lines checked, both of the panel's buttons draw the lines style; its
// time stands in the status line, and the read-outs keep the painters'
// times and their ratio. Differences, which compares the painters, waits.
TEST_F(TViewMenuTest, LinesMakesThePanelsButtonsDrawTheLinesStyle) {
  QLabel* status = Named<QLabel>(View(), "Status");
  const TImage lines = RendererPicture(Control_Panel.Texts(), TRunMethod::Lines);
  Sort();
  const QString sortTime = ReadOut("EditTimeSort")->text();
  const QString layerTime = ReadOut("EditTimeLayer")->text();
  const QString ratio = ReadOut("EditRatio")->text();
  Choose("Lines");
  EXPECT_TRUE(Entry("Lines")->isChecked());
  EXPECT_FALSE(Entry("Differences")->isEnabled());
  for (const char* button : {"Button1", "Start_Button"}) {
    SCOPED_TRACE(button);
    Click(Button(button));
    ExpectPicture(lines);
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Lines: "))) << status->text().toStdString();
    EXPECT_TRUE(status->text().endsWith(QStringLiteral(" ms"))) << status->text().toStdString();
    EXPECT_EQ(ReadOut("EditTimeSort")->text(), sortTime);
    EXPECT_EQ(ReadOut("EditTimeLayer")->text(), layerTime);
    EXPECT_EQ(ReadOut("EditRatio")->text(), ratio);
  }
  // Depth stays Depth.
  Choose("Depth");
  ExpectPicture(RendererPicture(Control_Panel.Texts(), TRunMethod::Depth));
  Choose("Lines");
  EXPECT_TRUE(Entry("Differences")->isEnabled());
  Sort();
  ExpectPicture(RendererPicture(Control_Panel.Texts(), TRunMethod::Sort));
  EXPECT_NE(ReadOut("EditTimeSort")->text(), QStringLiteral("0"));
  EXPECT_TRUE(Reporter.Messages.empty());
}

// Level Lines... asks for a formula and a count; the runs then draw them as
// the renderer draws them, in either style, and the status line lists the
// levels. An empty formula turns them off, a cancel keeps them.
TEST_F(TViewMenuTest, LevelLinesAsksAndTheRunsDrawThem) {
  QLabel* status = Named<QLabel>(View(), "Status");
  const TLevelRequest height{"2*sin(s)", 3, {}};
  Question.Levels = TLevelAnswer{"2*sin(s)", "3"};
  Choose("Level Lines...");
  EXPECT_EQ(Question.AskedLevels.back().Formula, "");
  Sort();
  ExpectPicture(RendererPicture(Control_Panel.Texts(), TRunMethod::Sort, height));
  // The levels as vantora-render lists them, with "." whatever the locale.
  EXPECT_EQ(status->text(), QStringLiteral("levels(r,s) at -1.42339, -0.846788, -0.270185"));
  Choose("Lines");
  Sort();
  ExpectPicture(RendererPicture(Control_Panel.Texts(), TRunMethod::Lines, height));
  Choose("Lines");

  // Cancelled, the question changes nothing; it starts from what was typed.
  Question.Levels.reset();
  Choose("Level Lines...");
  EXPECT_EQ(Question.AskedLevels.back().Formula, "2*sin(s)");
  EXPECT_EQ(Question.AskedLevels.back().Count, "3");
  Sort();
  ExpectPicture(RendererPicture(Control_Panel.Texts(), TRunMethod::Sort, height));

  Question.Levels = TLevelAnswer{"", "3"};
  Choose("Level Lines...");
  Sort();
  ExpectPicture(RendererPicture(Control_Panel.Texts(), TRunMethod::Sort));
  EXPECT_TRUE(Reporter.Messages.empty());
}

// A formula that does not compile, or a count that is no whole number from
// 1 to 1000, is told at once, and the level lines stay as they were.
TEST_F(TViewMenuTest, LevelLinesRefusesWhatWouldEndTheRun) {
  Question.Levels = TLevelAnswer{"r", "2"};
  Choose("Level Lines...");
  const struct {
    TLevelAnswer Answer;
    std::string Message;
  } refused[] = {
      {{"sin (s)", "3"}, "Chybny vyraz\nlevels(r,s) = sin (s)"},
      {{"s", "0"}, "The count of level lines must be a whole number from 1 to 1000, not 0"},
      {{"s", "2.5"}, "The count of level lines must be a whole number from 1 to 1000, not 2.5"},
      {{"s", "1001"}, "The count of level lines must be a whole number from 1 to 1000, not 1001"},
  };
  for (const auto& bad : refused) {
    SCOPED_TRACE(bad.Message);
    Reporter.Messages.clear();
    Question.Levels = bad.Answer;
    Choose("Level Lines...");
    EXPECT_EQ(Reporter.Messages, std::vector<std::string>{bad.Message});
    ASSERT_TRUE(Control_Panel.ViewMenu().Choices().Levels.has_value());
    EXPECT_EQ(Control_Panel.ViewMenu().Choices().Levels->Formula, "r");
    EXPECT_EQ(Control_Panel.ViewMenu().Choices().Levels->Count, 2);
  }
}

}  // namespace
