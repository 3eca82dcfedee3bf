// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QLabel>
#include <QMenu>

#include <filesystem>
#include <sstream>

#include "PanelFixture.h"
#include "app/SceneMenu.h"
#include "app/ViewMenu.h"
#include "io/PngFile.h"
#include "render/SceneColour.h"
#include "render/SceneError.h"
#include "render/SceneFile.h"
#include "tools/RenderTool.h"

namespace {

std::string SceneFixture(const char* name) { return std::string(VANTORA_SCENE_FIXTURES) + "/" + name; }

// The picture `vantora-render --scene FILE` paints by Sort.
TImage RenderedScene(const std::string& scene) {
  const std::string out = TemporaryFile("rendered.png");
  std::ostringstream output;
  std::ostringstream errors;
  EXPECT_EQ(RunRenderTool({"--scene", scene, "--method", "sort", "--out", out}, output, errors), 0) << errors.str();
  TImage image;
  std::string problem;
  EXPECT_TRUE(ReadPngFile(out, image, problem)) << problem;
  std::filesystem::remove(out);
  return image;
}

// What the renderer paints of one surface's panel texts, coloured by `colour`.
TImage OneSurfacePicture(const TPanelTexts& texts, std::optional<std::string> colour) {
  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  THeadlessHost host;
  TRenderer renderer(view, host);
  renderer.Run(PanelRequest(texts, TRunMethod::Sort, std::move(colour)));
  EXPECT_TRUE(host.Errors.empty());
  return view.Image;
}

// Two scenes alike in every text, colour formula and facet colour.
void ExpectSameScene(const TScene& actual, const TScene& expected) {
  ASSERT_EQ(actual.Surfaces.size(), expected.Surfaces.size());
  for (std::size_t i = 0; i < actual.Surfaces.size(); ++i) {
    SCOPED_TRACE("surface " + std::to_string(i + 1));
    const TPanelTexts actualTexts{actual.View, actual.Surfaces[i].Texts};
    const TPanelTexts expectedTexts{expected.View, expected.Surfaces[i].Texts};
    for (const TPanelField& field : PanelFields) {
      EXPECT_EQ(FieldText(actualTexts, field.Text), FieldText(expectedTexts, field.Text)) << field.Name;
    }
    EXPECT_EQ(actual.Surfaces[i].Colour, expected.Surfaces[i].Colour);
    EXPECT_EQ(HexColour(actual.Surfaces[i].Facets.Front), HexColour(expected.Surfaces[i].Facets.Front));
    EXPECT_EQ(HexColour(actual.Surfaces[i].Facets.Back), HexColour(expected.Surfaces[i].Facets.Back));
  }
}

class TSceneMenuTest : public TPanelTest {
protected:
  TSceneMenu& Scenes() { return Control_Panel.SceneMenu(); }
  QMenu& Menu() { return Control_Panel.ViewMenu().Menu(); }
  QMenu* SurfacesMenu() { return Named<QMenu>(View(), "SurfacesMenu"); }

  // The menu's entry of that text, in the menu or its submenus.
  QAction* Entry(const QString& text) {
    for (QMenu* menu : Menu().findChildren<QMenu*>())
      for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    for (QAction* action : Menu().actions())
      if (action->text() == text) return action;
    throw std::logic_error("no menu entry " + text.toStdString());
  }
  void Choose(const char* text) { Entry(QString::fromUtf8(text))->trigger(); }

  // The entries of the surfaces, as the submenu shows them when opened.
  std::vector<QAction*> SurfaceEntries() {
    emit SurfacesMenu()->aboutToShow();
    std::vector<QAction*> entries;
    for (QAction* action : SurfacesMenu()->actions()) {
      if (action->isSeparator()) break;
      entries.push_back(action);
    }
    return entries;
  }
  QString SurfaceLabel(std::size_t index) { return SurfaceEntries().at(index)->text(); }
  void EditSurface(std::size_t index) { SurfaceEntries().at(index)->trigger(); }

  void OpenFile(const std::string& path) {
    Chooser.File = path;
    Choose("Open Scene...");
  }
  void SaveFile(const std::string& path) {
    Chooser.File = path;
    Choose("Save Scene...");
  }

  void Sort() { Click(Button("Button1")); }
  std::string Status() { return Named<QLabel>(View(), "Status")->text().toStdString(); }

  // Types into a field as a user does, over what it held.
  void Type(TFieldText field, const char* text) {
    Field(field)->selectAll();
    QTest::keyClicks(Field(field), QString::fromUtf8(text));
  }

  void ExpectPanel(const TPanelTexts& expected) {
    for (const TPanelField& field : PanelFields)
      EXPECT_EQ(Control_Panel.Text(field.Text), FieldText(expected, field.Text)) << field.Name;
  }

  void ExpectPicture(const TImage& expected) {
    ASSERT_EQ(View().Picture().Width(), expected.Width());
    ASSERT_EQ(View().Picture().Height(), expected.Height());
    EXPECT_EQ(DifferingPixels(View().Picture(), expected), 0);
  }
};

// A scene file opened shows its view and surface in the panel and its
// colour formula in the menu, and Sort then paints what vantora-render
// paints of the file, which is the one-surface picture of those fields.
TEST_F(TSceneMenuTest, AnOpenedFileShowsInThePanelAndSortPaintsItAsTheRendererDoes) {
  const std::string file = SceneFixture("coloured-wave.toml");
  OpenFile(file);
  ASSERT_TRUE(Reporter.Messages.empty());
  EXPECT_EQ(Chooser.Parents.back(), &View());
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Alfa), "35");
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Y2), "7");
  EXPECT_EQ(Control_Panel.Text(&TSurfaceTexts::RovZ), "sin(r)*cos(s)");
  EXPECT_EQ(Control_Panel.Text(&TSurfaceTexts::SegmR), "36");
  ExpectPanel(FirstSurfaceTexts(LoadScene(file)));
  EXPECT_TRUE(Entry("By formula...")->isChecked());

  Sort();
  ASSERT_TRUE(Reporter.Messages.empty());
  ExpectPicture(RenderedScene(file));
  ExpectPicture(OneSurfacePicture(Control_Panel.Texts(), "r*s"));
}

// A scene of one surface saved is a file that paints the same picture in
// vantora-render and in the program when opened again, its colouring by
// height kept as such.
TEST_F(TSceneMenuTest, ASavedSceneOpensAgainAndPaintsTheSamePictureInTheRenderer) {
  Control_Panel.SetText(&TViewTexts::Alfa, "42.5");
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "2*sin(s)+r/4");
  Choose("By height");
  Sort();
  const TImage painted = View().Picture();
  const std::string file = TemporaryFile("scene.toml");
  SaveFile(file);
  ASSERT_TRUE(Reporter.Messages.empty());
  EXPECT_EQ(Chooser.Parents.back(), &View());
  EXPECT_EQ(Status(), "Saved " + std::filesystem::path(file).filename().string());
  const TImage rendered = RenderedScene(file);
  ExpectPicture(rendered);

  Control_Panel.SetText(&TViewTexts::Alfa, "10");
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "r");
  Choose("Two colours");
  OpenFile(file);
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Alfa), "42.5");
  EXPECT_TRUE(Entry("By height")->isChecked());
  Sort();
  ExpectPicture(painted);

  // The light has no place in the file, and saving says so.
  Choose("Light");
  SaveFile(file);
  EXPECT_EQ(Status(), "Saved " + std::filesystem::path(file).filename().string() + ", without the light");
  std::filesystem::remove(file);
}

// Every text goes to the file and comes back exactly as typed, whatever it
// holds: characters beyond ASCII, TOML's quotes and backslashes, numbers
// with "." under any locale; with each surface's colour formula, in order.
TEST_F(TSceneMenuTest, SavingAndOpeningKeepEveryTextOfEverySurfaceExactly) {
  Control_Panel.SetText(&TSurfaceTexts::RovX, "r·2 \"größer\" \\ # ünïcode");
  Control_Panel.SetText(&TViewTexts::D, "1.5e3");
  Control_Panel.SetText(&TSurfaceTexts::R1, "-0.25");
  Choose("Add Surface");
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "r+s");
  Control_Panel.SetText(&TSurfaceTexts::SegmS, "7.5");
  Question.Answer = "r*s";
  Choose("By formula...");
  const TScene before = Scenes().Scene();
  ASSERT_EQ(before.Surfaces.size(), 2U);

  const std::string file = TemporaryFile("scene.toml");
  SaveFile(file);
  ASSERT_TRUE(Reporter.Messages.empty());
  const TScene saved = LoadScene(file);
  ExpectSameScene(saved, before);
  EXPECT_EQ(saved.Surfaces[0].Texts.RovX, "r·2 \"größer\" \\ # ünïcode");
  EXPECT_EQ(saved.View.D, "1.5e3");
  EXPECT_EQ(saved.Surfaces[0].Colour, std::nullopt);
  EXPECT_EQ(saved.Surfaces[1].Colour, "r*s");

  // Changed, then opened again: the scene as saved, its first surface edited.
  Choose("Remove Surface");
  Control_Panel.SetText(&TSurfaceTexts::RovX, "s");
  Choose("By height");
  OpenFile(file);
  ASSERT_TRUE(Reporter.Messages.empty());
  ExpectSameScene(Scenes().Scene(), before);
  ExpectPanel({before.View, before.Surfaces[0].Texts});
  EXPECT_TRUE(Entry("Two colours")->isChecked());
  EditSurface(1);
  ExpectPanel({before.View, before.Surfaces[1].Texts});
  EXPECT_TRUE(Entry("By formula...")->isChecked());
  std::filesystem::remove(file);
}

// A file that cannot be opened is reported as the scene reader words it,
// with the file, the line and the problem, and the scene stays as it was;
// a scene that cannot be saved is reported and no file is left.
TEST_F(TSceneMenuTest, AFileThatFailsIsReportedAndChangesNothing) {
  const std::string notToml = TemporaryFile("not-toml.toml");
  std::ofstream(notToml) << "[view\nalfa = 1\n";
  Choose("Add Surface");
  Control_Panel.SetText(&TSurfaceTexts::RovX, "r*2");
  Control_Panel.SetText(&TViewTexts::Alfa, "50");
  Choose("By height");
  const TPanelTexts texts = Control_Panel.Texts();

  const std::string unknownKey = SceneFixture("unknown-key.toml");
  const std::string missing = TemporaryFile("missing.toml");
  const struct {
    std::string File;
    std::string Start;
  } cases[] = {
      {unknownKey, unknownKey + ":4: unknown key \"segm_r\" in [[surface]] 1"},
      {missing, missing + ": cannot read: "},
      {notToml, notToml + ":1: "},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.File);
    Reporter.Messages.clear();
    OpenFile(bad.File);
    std::string expected;
    try {
      LoadScene(bad.File);
    } catch (const TSceneError& error) {
      expected = error.what();
    }
    ASSERT_EQ(Reporter.Messages, std::vector<std::string>{expected});
    EXPECT_EQ(expected.rfind(bad.Start, 0), 0U) << expected;
    ExpectPanel(texts);
    EXPECT_EQ(Scenes().Held().Surfaces().size(), 2U);
    EXPECT_EQ(Scenes().Held().EditedIndex(), 1U);
    EXPECT_TRUE(Entry("By height")->isChecked());
  }
  std::filesystem::remove(notToml);

  Reporter.Messages.clear();
  const std::string noFolder = TemporaryFile("no-folder") + "/scene.toml";
  SaveFile(noFolder);
  ASSERT_EQ(Reporter.Messages.size(), 1U);
  EXPECT_EQ(Reporter.Messages[0].rfind("The scene was not saved: cannot write " + noFolder, 0), 0U)
      << Reporter.Messages[0];
  EXPECT_FALSE(std::filesystem::exists(noFolder));
}

// The panel edits one surface at a time; a switch keeps what was typed into
// the surface left and its colouring, the view's fields are shared, and the
// last surface cannot be removed.
TEST_F(TSceneMenuTest, SwitchingSurfacesKeepsTheTextsAndColouringOfEach) {
  ASSERT_EQ(SurfaceEntries().size(), 1U);
  EXPECT_EQ(SurfaceLabel(0).toStdString(), "1: x = sin(r)*(4+2*cos(s))");
  EXPECT_TRUE(SurfaceEntries()[0]->isChecked());
  EXPECT_FALSE(Entry("Remove Surface")->isEnabled());
  Type(&TSurfaceTexts::RovX, "r&s");
  Type(&TSurfaceTexts::SegmR, "12");
  Choose("By height");
  const TSurfaceTexts first = Control_Panel.Texts().Surface;

  Choose("Add Surface");
  ASSERT_EQ(SurfaceEntries().size(), 2U);
  EXPECT_TRUE(SurfaceEntries()[1]->isChecked());
  EXPECT_TRUE(Entry("Remove Surface")->isEnabled());
  EXPECT_TRUE(Entry("Two colours")->isChecked());
  ExpectPanel({Control_Panel.Texts().View, TSurfaceTexts{}});
  Type(&TSurfaceTexts::RovX, "s*2");
  Type(&TSurfaceTexts::S2, "1.5");
  Type(&TViewTexts::Beta, "40");
  const TSurfaceTexts second = Control_Panel.Texts().Surface;

  EditSurface(0);
  ExpectPanel({Control_Panel.Texts().View, first});
  EXPECT_EQ(Control_Panel.Text(&TViewTexts::Beta), "40");
  EXPECT_TRUE(Entry("By height")->isChecked());
  // The labels show each surface's x formula, "&" as typed.
  EXPECT_EQ(SurfaceLabel(0).toStdString(), "1: x = r&&s");
  EXPECT_EQ(SurfaceLabel(1).toStdString(), "2: x = s*2");
  EditSurface(1);
  ExpectPanel({Control_Panel.Texts().View, second});
  EXPECT_TRUE(Entry("Two colours")->isChecked());

  // A long formula is cut short in its label.
  Control_Panel.SetText(&TSurfaceTexts::RovX, "cos(r)*cos(s)*(1+r*r+s*s)/(2+sin(r))");
  EXPECT_EQ(SurfaceLabel(1).toStdString(), "2: x = cos(r)*cos(s)*(1+r*r+s*\u2026");

  // Removing the edited surface edits the one before it; the last stays.
  Choose("Remove Surface");
  ASSERT_EQ(SurfaceEntries().size(), 1U);
  ExpectPanel({Control_Panel.Texts().View, first});
  EXPECT_FALSE(Entry("Remove Surface")->isEnabled());
  Scenes().Remove();
  EXPECT_EQ(Scenes().Held().Surfaces().size(), 1U);
  ExpectPanel({Control_Panel.Texts().View, first});
}

// Every method runs on the whole scene: a request with every surface in
// order, each with its colour formula, the edited one as the panel holds it.
TEST_F(TSceneMenuTest, TheRunsAskForTheWholeSceneInOrder) {
  Choose("By height");
  Choose("Add Surface");
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "-s");
  Question.Answer = "r+s";
  Choose("By formula...");
  Choose("Add Surface");
  Control_Panel.SetText(&TSurfaceTexts::RovX, "r/2");
  Choose("Light");

  const std::function<void()> runs[] = {[this] { Click(Button("Start_Button")); }, [this] { Sort(); },
                                        [this] { Choose("Depth"); }};
  const TRunMethod methods[] = {TRunMethod::Layers, TRunMethod::Sort, TRunMethod::Depth};
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    SCOPED_TRACE(i);
    runs[i]();
    const std::optional<TRunRequest>& request = Control_Panel.ViewMenu().LastRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->Method, methods[i]);
    EXPECT_TRUE(request->Light);
    const std::vector<TSceneSurface>& surfaces = request->Scene.Surfaces;
    ASSERT_EQ(surfaces.size(), 3U);
    EXPECT_EQ(surfaces[0].Texts.RovZ, TSurfaceTexts{}.RovZ);
    EXPECT_EQ(surfaces[0].Colour, TSurfaceTexts{}.RovZ);
    EXPECT_EQ(surfaces[1].Texts.RovZ, "-s");
    EXPECT_EQ(surfaces[1].Colour, "r+s");
    EXPECT_EQ(surfaces[2].Texts.RovX, "r/2");
    EXPECT_EQ(surfaces[2].Colour, std::nullopt);
  }
}

// Ctrl+O opens and Ctrl+Shift+S saves from either window, the focus in a
// field of the panel or on the picture.
TEST_F(TSceneMenuTest, TheKeysOpenAndSaveFromEitherWindow) {
  const std::string file = SceneFixture("coloured-wave.toml");
  const std::string saved = TemporaryFile("scene.toml");
  for (QWidget* window : {static_cast<QWidget*>(&Control_Panel), static_cast<QWidget*>(&View())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    if (window == &Control_Panel) Enter(Field(&TSurfaceTexts::RovX));
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
    Control_Panel.SetText(&TViewTexts::Alfa, "10");
    Chooser.File = file;
    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Control_Panel.Text(&TViewTexts::Alfa), "35");

    Control_Panel.SetText(&TViewTexts::Alfa, "12.5");
    Chooser.File = saved;
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(LoadScene(saved).View.Alfa, "12.5");
    std::filesystem::remove(saved);
  }
  EXPECT_TRUE(Reporter.Messages.empty());
}

}  // namespace
