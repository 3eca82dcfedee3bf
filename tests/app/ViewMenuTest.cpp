#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "../tools/SvgReader.h"
#include "PanelFixture.h"
#include "app/ViewMenu.h"
#include "base/NumberText.h"
#include "graphics/VisiblePart.h"
#include "io/VectorFile.h"
#include "render/SurfaceGrid.h"
#include "render/SurfaceMesh.h"

namespace {

// The run vantora-render --colour COLOUR --light makes of the same texts,
// through the same core, with a record of what it painted.
struct TChosenRun {
  TChosenRun(const TPanelTexts& texts, std::optional<std::string> colour, bool light) {
    View.SetImageSize(PictureSize, PictureSize);
    View.Light = light;
    View.Record = &Record;
    Parameters.RovColour = std::move(colour);
    Host.Panel = texts;
    TRenderer renderer(View, Parameters, Host);
    renderer.HideSort();
  }

  TDraw3D View;
  TPaintRecord Record;
  TRunParameters Parameters;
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
    EXPECT_EQ(DifferingPixels(View().View.Image, expected), 0);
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
  EXPECT_EQ(texts, (std::vector<std::string>{"Colours", "Light", "Save Picture...", "Copy", "Export..."}));
  EXPECT_TRUE(Entry("Light")->isCheckable());
  EXPECT_FALSE(Entry("Light")->isChecked());
}

// A right click on the picture and the Menu key both open the menu, as the
// window system delivers them.
TEST_F(TViewMenuTest, ARightClickAndTheMenuKeyOpenTheMenu) {
  View().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
  const QPoint at(120, 200);
  PostMouse(View().Image, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
  PostMouse(View().Image, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Menu().isVisible(); }));
  EXPECT_EQ(Menu().pos(), View().Image->mapToGlobal(at));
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

struct TChoiceCase {
  const char* Colour;
  bool Light;
};

// By height colours by the z formula as the panel holds it when the run
// starts, Light lights; the picture is the one the renderer gives for the
// same texts with --colour "<z formula>" / --light, pixel for pixel.
TEST_F(TViewMenuTest, ChoicesPaintTheNextRunAsTheRendererPaintsThem) {
  Control_Panel.SetText(&TPanelTexts::RovZ, "2*sin(s)+r/4");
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
    EXPECT_GT(DifferingPixels(View().View.Image, flat.View.Image), 1000);
  }
  // The z formula is read at each run: typed anew, it colours the next one.
  Choose("By height");
  Choose("Light");
  Control_Panel.SetText(&TPanelTexts::RovZ, "r/3");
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
  ASSERT_GT(DifferingPixels(View().View.Image, today.View.Image), 1000);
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
  QTest::mousePress(View().Image, Qt::LeftButton, {}, from);
  QTest::mouseMove(View().Image, to);
  QTest::mouseRelease(View().Image, Qt::LeftButton, {}, to);
  const double alfa = FieldToReal(&TPanelTexts::Alfa, PanelField(&TPanelTexts::Alfa).Default);
  ASSERT_EQ(Control_Panel.Text(&TPanelTexts::Alfa), ShortestText(alfa + 5));
  const TPanelTexts texts = Control_Panel.Texts();
  ExpectPicture(TChosenRun(texts, texts.RovZ, false).View.Image);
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

// A bad colour formula ends the run with the language's message in the
// error box, as the panel's formulas do, and the run names it.
TEST_F(TViewMenuTest, ABadColourFormulaGivesItsMessageNamingIt) {
  struct TBad {
    const char* Formula;
    const char* Message;
  };
  const TBad bad[] = {{"sqrt(s-5)", "Záporný argument odmocniny"}, {"sin (r)", "Chybny vyraz"}};
  for (const TBad& formula : bad) {
    SCOPED_TRACE(formula.Formula);
    Reporter.Messages.clear();
    Question.Answer = formula.Formula;
    Choose("By formula...");
    Sort();
    EXPECT_EQ(Reporter.Messages, std::vector<std::string>{formula.Message});
    EXPECT_EQ(Control_Panel.LastOutcome().Formula, std::string("colour(r,s) = ") + formula.Formula);
  }
}

// Export to SVG writes what stays visible of the picture of the last run as
// paths; to OBJ the mesh of the run's grid.
TEST_F(TViewMenuTest, ExportWritesTheLastRunsPictureAndGridThatParseBack) {
  Choose("By height");
  Choose("Light");
  Click(Button("Start_Button"));
  const TPanelTexts texts = Control_Panel.Texts();

  Chooser.File = TemporaryFile("view.svg");
  Chooser.Filter = TExportFormat::Obj;  // the extension decides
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
  view.Light = true;
  TPaintRecord record;
  view.Record = &record;
  TRunParameters parameters;
  parameters.RovColour = texts.RovZ;
  THeadlessHost host;
  host.Panel = texts;
  TRenderer(view, parameters, host).HideLayers();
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
  EXPECT_EQ(DifferingPixels(View().View.Image, view.Image), 0);

  // A name without a known extension takes the filter's form.
  Chooser.File = TemporaryFile("view-mesh");
  Chooser.Filter = TExportFormat::Obj;
  Choose("Export...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  const std::string obj = FileBytes(Chooser.File);
  std::filesystem::remove(Chooser.File);
  TSurfaceGrid grid;
  THeadlessHost gridHost;
  gridHost.Panel = texts;
  TRunParameters gridParameters;
  ASSERT_EQ(TRenderer(view, gridParameters, gridHost).EvaluateGrid(grid).Kind, TOutcomeKind::Completed);
  const TMesh mesh = SurfaceMesh(grid, 0.0);
  EXPECT_EQ(LinesStarting(obj, "v "), static_cast<long>(mesh.Vertices.size()));
  // The default grid: 40 x 20 cells, two triangles each.
  EXPECT_EQ(LinesStarting(obj, "f "), 1600);
}

// The extension names the form where it names one the program writes, in
// any case; otherwise the filter chosen in the dialog does.
TEST(TExportFormat, TheExtensionDecidesAndOtherwiseTheFilter) {
  struct TCase {
    const char* File;
    TExportFormat Filter;
    TExportFormat Format;
  };
  const TCase cases[] = {
      {"a.svg", TExportFormat::Stl, TExportFormat::Svg}, {"a.PDF", TExportFormat::Svg, TExportFormat::Pdf},
      {"a.obj", TExportFormat::Pdf, TExportFormat::Obj}, {"a.Stl", TExportFormat::Obj, TExportFormat::Stl},
      {"a.ply", TExportFormat::Svg, TExportFormat::Ply}, {"a", TExportFormat::Pdf, TExportFormat::Pdf},
      {"a.png", TExportFormat::Stl, TExportFormat::Stl}, {"svg", TExportFormat::Obj, TExportFormat::Obj},
  };
  for (const TCase& c : cases) EXPECT_EQ(ExportFormatOf(c.File, c.Filter), c.Format) << c.File;
}

// A PDF export is one page of the picture's size; an STL one holds the
// grid's triangles, 50 bytes each after 84.
TEST_F(TViewMenuTest, ExportToPdfAndStlByTheFilter) {
  Sort();
  Chooser.File = TemporaryFile("view");
  Chooser.Filter = TExportFormat::Pdf;
  Choose("Export...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  const std::string pdf = FileBytes(Chooser.File);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 500 500 ]"), std::string::npos);

  Chooser.Filter = TExportFormat::Stl;
  Choose("Export...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  EXPECT_EQ(FileBytes(Chooser.File).size(), 84u + 50u * 1600u);
  std::filesystem::remove(Chooser.File);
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
      {folder + "/no-such-folder/view.stl", TExportFormat::Svg, "No such file or directory"},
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
  Control_Panel.SetText(&TPanelTexts::RovY, "cos(r");
  Sort();
  Reporter.Messages.clear();
  Chooser.File = old;
  Choose("Export...");
  EXPECT_EQ(Reporter.Messages,
            std::vector<std::string>{"The export was not written: Chybny vyraz\ny(r,s) = cos(r"});
  EXPECT_EQ(FileBytes(old), "old");
  std::filesystem::remove(old);
}

// A picture's export tells its progress, the repaint of the run and the
// encoding both counted, to the window's progress; cancelled during either,
// it writes nothing, leaves the old file as it was and says nothing.
TEST_F(TViewMenuTest, ACancelledExportWritesNothing) {
  Sort();
  for (const char* name : {"cancelled.svg", "cancelled.pdf"}) {
    SCOPED_TRACE(name);
    Chooser.File = TemporaryFile(name);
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

}  // namespace
