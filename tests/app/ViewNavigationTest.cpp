// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

#include <cmath>
#include <set>

#include "PanelFixture.h"
#include "app/ViewNavigation.h"
#include "base/CheckedArithmetic.h"
#include "base/NumberText.h"
#include "tests/FaultText.h"

namespace {

// ---- The views a drag and the wheel lead to ----

struct TTurnCase {
  const char* Name;
  TViewAngles AtPress;
  int Dx;
  int Dy;
  TViewAngles Expected;
};

const TTurnCase TurnCases[] = {
    {"no movement", {30, 25}, 0, 0, {30, 25}},
    {"left and down", {30, 25}, -100, 25, {80, 37.5}},
    {"right and up", {30, 25}, 35, -75, {12.5, -12.5}},
    {"right past 0 into the turn before", {30, 25}, 100, 0, {340, 25}},
    {"left past 360", {350, 25}, -40, 0, {10, 25}},
    {"a field beyond one turn", {750, 25}, 0, 0, {30, 25}},
    {"a negative field", {-30, 25}, 0, 0, {330, 25}},
    // Whole quarter turns are stepped over, the way the mouse went.
    {"right onto 0", {30, 25}, 60, 0, {359.5, 25}},
    {"left onto 90", {30, 25}, -120, 0, {90.5, 25}},
    {"right onto 90", {120, 25}, 60, 0, {89.5, 25}},
    {"left onto 180", {30, 25}, -300, 0, {180.5, 25}},
    {"left onto 360", {350, 25}, -20, 0, {0.5, 25}},
    {"a quarter turn at the press, moved vertically", {270, 25}, 0, 10, {269.5, 30}},
    // Beta 0 too, and Beta stays within -90 to 90.
    {"up onto 0", {30, 25}, 0, -50, {30, -0.5}},
    {"down onto 0", {30, -25}, 0, 50, {30, 0.5}},
    {"0 at the press, moved horizontally", {30, 0}, 10, 0, {25, 0.5}},
    {"down beyond 90", {30, 25}, 0, 200, {30, 90}},
    {"up beyond -90", {30, 25}, 0, -300, {30, -90}},
    {"a field beyond 90", {30, 100}, 0, 0, {30, 90}},
    {"a start off the half-degree grid", {30.25, 25.25}, 1, 1, {29.75, 25.75}},
};

TEST(TTurnedView, FollowsTheHandHalfADegreeAPixel) {
  for (const TTurnCase& turn : TurnCases) {
    SCOPED_TRACE(turn.Name);
    const TViewAngles view = TurnedView(turn.AtPress, turn.Dx, turn.Dy);
    EXPECT_EQ(view.Alfa, turn.Expected.Alfa);
    EXPECT_EQ(view.Beta, turn.Expected.Beta);
  }
}

// Every view a drag can reach from the panel's angles is one the view set-up
// takes; without the steps over the quarter turns and Beta 0 a thousand of
// them fault.
TEST(TTurnedView, EveryViewADragReachesCanBeSetUp) {
  std::set<double> alfas;
  std::set<double> betas;
  for (int dx = -800; dx <= 800; ++dx) alfas.insert(TurnedView({30, 25}, dx, 0).Alfa);
  for (int dy = -250; dy <= 250; ++dy) betas.insert(TurnedView({30, 25}, 0, dy).Beta);
  EXPECT_EQ(alfas.size(), 720u - 4u);
  EXPECT_EQ(betas.size(), 361u - 1u);
  TDraw3D view;
  long faults = 0;
  for (const double alfa : alfas)
    for (const double beta : betas) {
      if (FaultText([&] { view.SetView(alfa, beta, 15); }) != "no fault") ++faults;
    }
  EXPECT_EQ(faults, 0);
}

TEST(TZoomedDistance, TenPerCentANotchForwardNearer) {
  EXPECT_EQ(ZoomedDistance(15, 0), 15);
  EXPECT_EQ(ZoomedDistance(15, 1), 15 / 1.1);
  EXPECT_EQ(ZoomedDistance(15, 2), 15 / 1.1 / 1.1);
  EXPECT_EQ(ZoomedDistance(15, -1), 15 * 1.1);
  EXPECT_EQ(ZoomedDistance(15, -2), 15 * 1.1 * 1.1);
  EXPECT_EQ(ZoomedDistance(-15, 1), -15 / 1.1);
  EXPECT_EQ(FaultText([] { ZoomedDistance(1.7e308, -1); }), "Floating point overflow");
}

TEST(TShortestText, ReadsBackAsTheSameNumber) {
  const std::pair<double, const char*> cases[] = {
      {80, "80"},           {37.5, "37.5"},          {-12.5, "-12.5"},
      {359.5, "359.5"},     {15 / 1.1, "13.636363636363635"}, {15 * 1.1 * 1.1, "18.150000000000002"},
      {0.1 + 0.2, "0.30000000000000004"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(ShortestText(value), text);
    EXPECT_EQ(TextToReal(ShortestText(value)), value);
  }
}

// ---- The mouse in the view window ----


// The repaints of one default Sort run.
constexpr int SortRepaints = 9;

TPanelTexts ViewTexts(const char* alfa, const char* beta, const char* distance = "15") {
  TPanelTexts texts;
  texts.View.Alfa = alfa;
  texts.View.Beta = beta;
  texts.View.D = distance;
  return texts;
}

bool IsWhite(const TImage& picture) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < 3 * picture.Width(); ++x)
      if (picture.ScanLine(y)[x] != 255) return false;
  return true;
}

class TNavigation : public TPanelTest {
protected:
  void SetUp() override {
    TPanelTest::SetUp();
    ReadOut("EditTimeSort")->setText(QStringLiteral("none yet"));
    // Every repaint reaches the screen, so that the paints count the runs.
    Control_Panel.SetRepaintFrame(std::chrono::nanoseconds(0));
  }

  void TearDown() override {
    // Leaves no button held down for the next test.
    if (QTestPrivate::qtestMouseButtons != Qt::NoButton) Release(QPoint(250, 250), Qt::LeftButton);
  }

  QWidget* Image() { return View().Image(); }
  void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(Image(), button, {}, at); }
  void MoveTo(QPoint at) { QTest::mouseMove(Image(), at); }
  void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseRelease(Image(), button, {}, at); }

  // Messages that wait in the queue, as the window system leaves them
  // while a run keeps the thread.
  void PostMove(QPoint at) {
    QCoreApplication::postEvent(Image(), new QMouseEvent(QEvent::MouseMove, at, Image()->mapToGlobal(at),
                                                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
  }
  void PostRelease(QPoint at) {
    QCoreApplication::postEvent(Image(), new QMouseEvent(QEvent::MouseButtonRelease, at, Image()->mapToGlobal(at),
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }

  // A turn of the wheel over the image, delivered as the window system
  // delivers one.
  void Turn(int angleDelta) {
    const QPoint at(250, 250);
    QWheelEvent wheel(at, Image()->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(Image(), &wheel);
  }

  QString Alfa() { return QString::fromStdString(Control_Panel.Text(&TViewTexts::Alfa)); }
  QString Beta() { return QString::fromStdString(Control_Panel.Text(&TViewTexts::Beta)); }
  QString Distance() { return QString::fromStdString(Control_Panel.Text(&TViewTexts::D)); }

  void ExpectPictureOf(const TPanelTexts& texts) {
    const THeadlessRun expected(texts, TMethod::Sort);
    ASSERT_TRUE(expected.Host.Errors.empty());
    EXPECT_EQ(DifferingPixels(View().Picture(), expected.View.Image), 0);
  }
};

TEST_F(TNavigation, ADragTurnsTheViewAndEachMovePaintsItAsSortDoes) {
  TPaintCounter counter(Image());
  Press({250, 250});
  EXPECT_EQ(counter.Paints, 0);
  EXPECT_TRUE(IsWhite(View().Picture()));

  MoveTo({200, 260});
  EXPECT_EQ(Alfa(), QStringLiteral("55"));
  EXPECT_EQ(Beta(), QStringLiteral("30"));
  EXPECT_EQ(counter.Paints, SortRepaints);
  ExpectPictureOf(ViewTexts("55", "30"));

  MoveTo({150, 275});
  EXPECT_EQ(Alfa(), QStringLiteral("80"));
  EXPECT_EQ(Beta(), QStringLiteral("37.5"));
  EXPECT_EQ(counter.Paints, 2 * SortRepaints);
  ExpectPictureOf(ViewTexts("80", "37.5"));

  // Released where the last move was: the picture is already that one.
  Release({150, 275});
  EXPECT_EQ(counter.Paints, 2 * SortRepaints);
  EXPECT_TRUE(Reporter.Messages.empty());

  // The Sort time read-out and the stored time, which Ratio uses, are the
  // drag's as they would be a click's.
  EXPECT_NE(ReadOut("EditTimeSort")->text(), QStringLiteral("none yet"));
  EXPECT_EQ(ReadOut("EditTimeSort")->text().toStdString(),
            FormatMilliseconds(Control_Panel.RunParameters().TimeSort));
  Click(Button("Button2"));
  EXPECT_EQ(ReadOut("EditRatio")->text(), QStringLiteral("0.0"));
}

TEST_F(TNavigation, TheReleasePositionIsPaintedEvenWithoutAMoveBefore) {
  Press({250, 250});
  Release({260, 230});
  EXPECT_EQ(Alfa(), QStringLiteral("25"));
  EXPECT_EQ(Beta(), QStringLiteral("15"));
  ExpectPictureOf(ViewTexts("25", "15"));

  // The next drag starts from the fields as they now stand.
  Press({100, 100});
  Release({80, 100});
  EXPECT_EQ(Alfa(), QStringLiteral("35"));
  EXPECT_EQ(Beta(), QStringLiteral("15"));
}

// The first move starts a run; the moves, the wheel turn and the release
// that wait in the queue meanwhile are handled inside that run, when it
// processes its messages. They start no run of their own there: one more
// run, after it, paints the release position with the new distance.
TEST_F(TNavigation, MovesDuringARunAreMergedAndTheReleaseIsPainted) {
  TPaintCounter counter(Image());
  Press({250, 250});
  for (int step = 2; step <= 10; ++step) PostMove({250 - 10 * step, 250 + 3 * step});
  QCoreApplication::postEvent(&View(), new QWheelEvent(QPointF(250, 250), QPointF(View().mapToGlobal(QPoint(250, 250))),
                                                       QPoint(), QPoint(0, WheelNotch), Qt::LeftButton,
                                                       Qt::NoModifier, Qt::NoScrollPhase, false));
  PostRelease({140, 290});
  MoveTo({240, 253});

  EXPECT_EQ(counter.Paints, 2 * SortRepaints);
  EXPECT_EQ(Alfa(), QStringLiteral("85"));
  EXPECT_EQ(Beta(), QStringLiteral("45"));
  EXPECT_EQ(Distance(), QStringLiteral("13.636363636363635"));
  ExpectPictureOf(ViewTexts("85", "45", "13.636363636363635"));
  EXPECT_TRUE(Reporter.Messages.empty());
}

// Moves that arrive from the window system while a drag's run paints wait
// for its end, and only the last of them is painted then: a drag is never
// more than one run behind the hand. The whole drag comes through the
// window, as a user's does.
TEST_F(TNavigation, MovesKeptDuringARunAreMergedIntoOneRunAfterIt) {
  TPaintCounter counter(Image());
  const auto post = [this](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    PostMouse(Image(), type, at, button, held);
  };
  post(QEvent::MouseButtonPress, {250, 250}, Qt::LeftButton, Qt::LeftButton);
  QString alfaOfTheFirstRun;
  counter.AfterPaint = [&](int count) {
    if (count != 1) return;
    alfaOfTheFirstRun = Alfa();
    for (int step = 1; step <= 8; ++step)
      post(QEvent::MouseMove, {250 - 10 * step, 250}, Qt::NoButton, Qt::LeftButton);
  };
  post(QEvent::MouseMove, {245, 250}, Qt::NoButton, Qt::LeftButton);

  ASSERT_TRUE(QTest::qWaitFor([this] { return Alfa() == QStringLiteral("70"); }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return counter.Paints >= 2 * SortRepaints; }));
  post(QEvent::MouseButtonRelease, {170, 250}, Qt::LeftButton, Qt::NoButton);
  QTest::qWait(50);
  EXPECT_EQ(alfaOfTheFirstRun, QStringLiteral("32.5"));
  EXPECT_EQ(counter.Paints, 2 * SortRepaints);
  ExpectPictureOf(ViewTexts("70", "25"));
  EXPECT_TRUE(Reporter.Messages.empty());
}

// Moves that arrive during a run started by the Sort button wait for it too:
// the button's run paints the view it read, then the drag's view follows.
TEST_F(TNavigation, MovesDuringAButtonRunArePaintedWhenItReturns) {
  Press({250, 250});
  PostMove({230, 250});
  PostRelease({200, 240});
  TPaintCounter counter(Image());
  Click(Button("Button1"));

  EXPECT_EQ(counter.Paints, 2 * SortRepaints);
  EXPECT_EQ(Alfa(), QStringLiteral("55"));
  EXPECT_EQ(Beta(), QStringLiteral("20"));
  ExpectPictureOf(ViewTexts("55", "20"));
}

// Without a drag of the left button nothing changes: a click, other
// buttons, moves with no button held.
TEST_F(TNavigation, AClickOrAnotherButtonChangesNothing) {
  TPaintCounter counter(Image());
  QTest::mouseClick(Image(), Qt::LeftButton, {}, QPoint(250, 250));
  QTest::mouseDClick(Image(), Qt::LeftButton, {}, QPoint(250, 250));
  Release({250, 250});
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    Press({250, 250}, button);
    MoveTo({100, 100});
    Release({100, 100}, button);
  }
  MoveTo({300, 300});
  QCoreApplication::processEvents();

  EXPECT_EQ(Alfa(), QStringLiteral("30"));
  EXPECT_EQ(Beta(), QStringLiteral("25"));
  EXPECT_EQ(Distance(), QStringLiteral("15"));
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("none yet"));
  EXPECT_TRUE(IsWhite(View().Picture()));
  EXPECT_TRUE(Reporter.Messages.empty());
}

struct TBadDrag {
  TFieldText Field;
  const char* Text;
  std::vector<const char*> Expected;  // parts of the one message shown
  bool AtPress;                       // found when the fields are read at the press
};

const TBadDrag BadDrags[] = {
    {&TViewTexts::Alfa, "abc", {"Horizont. angle", "\"abc\""}, true},
    {&TViewTexts::Beta, "25,5", {"Vertical angle", "\"25,5\""}, true},
    {&TViewTexts::Beta, "1e400", {"Floating point overflow"}, true},
    {&TSurfaceTexts::RovX, "sin x", {"Chybny vyraz"}, false},
    {&TSurfaceTexts::RovZ, "ln(s-4)", {"Nepřípustný argument logaritmu"}, false},
    {&TSurfaceTexts::SegmR, "0", {"Floating point division by zero"}, false},
    {&TViewTexts::D, "far", {"Center Dist", "\"far\""}, false},
};

// Input the run cannot take ends the drag with one message: the moves and
// the release after it change nothing, and the next drag, with the input
// put right, turns the view again.
TEST_F(TNavigation, InputARunCannotTakeEndsTheDragWithOneMessage) {
  for (const TBadDrag& bad : BadDrags) {
    SCOPED_TRACE(bad.Text);
    Control_Panel.SetText(&TViewTexts::Alfa, "30");
    Control_Panel.SetText(&TViewTexts::Beta, "25");
    const std::string previous = Control_Panel.Text(bad.Field);
    Control_Panel.SetText(bad.Field, bad.Text);
    const QString alfaBefore = Alfa();
    ReadOut("EditTimeSort")->setText(QStringLiteral("kept"));
    Reporter.Messages.clear();

    Press({250, 250});
    EXPECT_EQ(Reporter.Messages.size(), bad.AtPress ? 1u : 0u);
    for (int x = 240; x >= 200; x -= 10) MoveTo({x, 250});
    Release({190, 250});

    ASSERT_EQ(Reporter.Messages.size(), 1u);
    for (const char* part : bad.Expected)
      EXPECT_NE(Reporter.Messages.front().find(part), std::string::npos) << Reporter.Messages.front();
    EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("kept"));
    // A drag ended at the press never touched the angles; one ended by its
    // first run shows the view of that run.
    EXPECT_EQ(Alfa(), bad.AtPress ? alfaBefore : QStringLiteral("35"));

    Control_Panel.SetText(bad.Field, previous);
    Control_Panel.SetText(&TViewTexts::Alfa, "30");
    Press({250, 250});
    Release({230, 250});
    EXPECT_EQ(Reporter.Messages.size(), 1u);
    EXPECT_EQ(Alfa(), QStringLiteral("40"));
    ExpectPictureOf(ViewTexts("40", "25"));
  }
}

TEST_F(TNavigation, TheWheelChangesTheDistanceTenPerCentANotch) {
  TPaintCounter counter(Image());
  Turn(WheelNotch);
  EXPECT_EQ(Distance(), QStringLiteral("13.636363636363635"));
  // The field is too narrow for the whole number: it shows its start.
  EXPECT_EQ(Field(&TViewTexts::D)->cursorPosition(), 0);
  EXPECT_EQ(counter.Paints, SortRepaints);
  ExpectPictureOf(ViewTexts("30", "25", "13.636363636363635"));

  // Two notches back at once, from the text the field shows.
  Turn(-2 * WheelNotch);
  EXPECT_EQ(Distance(), QStringLiteral("16.5"));
  ExpectPictureOf(ViewTexts("30", "25", "16.5"));

  // A fine wheel's half notches add up to one.
  Turn(WheelNotch / 2);
  EXPECT_EQ(Distance(), QStringLiteral("16.5"));
  EXPECT_EQ(counter.Paints, 2 * SortRepaints);
  Turn(WheelNotch / 2);
  EXPECT_EQ(Distance(), QStringLiteral("14.999999999999998"));
  EXPECT_EQ(counter.Paints, 3 * SortRepaints);
  EXPECT_TRUE(Reporter.Messages.empty());
}

TEST_F(TNavigation, TheWheelReportsADistanceItCannotRead) {
  Control_Panel.SetText(&TViewTexts::D, "15 units");
  Turn(WheelNotch);
  ASSERT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_EQ(Reporter.Messages.front(), TInputError(PanelField(&TViewTexts::D).Label, "15 units").what());
  EXPECT_EQ(Distance(), QStringLiteral("15 units"));
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("none yet"));
}

}  // namespace
