// SPDX-License-Identifier: GPL-3.0-or-later
// The view window's "Play..." and "Export Animation...": frames in which the
// formula letter T moves, painted in the view as the renderer paints them,
// stopped by the entry, by Esc and by the end of the program; and written as
// an animated GIF, whole or not at all.

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "PanelFixture.h"
#include "app/AnimationPlayer.h"
#include "app/ViewMenu.h"
#include "tests/support/GifDecode.h"

namespace {

// Answers the frames question with Answer (none: as if cancelled) and the
// file question with File, keeping what it was asked.
class TAnsweringAnimation final : public TAnimationQuestion {
public:
  std::optional<TAnimationTexts> AskFrames(QWidget* parent, const char* title,
                                           const TAnimationTexts& current) override {
    Parents.push_back(parent);
    Titles.emplace_back(title);
    Asked.push_back(current);
    return Answer;
  }
  std::string ChooseAnimationFile(QWidget* parent) override {
    Parents.push_back(parent);
    return File;
  }
  std::optional<TAnimationTexts> Answer;
  std::string File;
  std::vector<QWidget*> Parents;
  std::vector<std::string> Titles;
  std::vector<TAnimationTexts> Asked;
};

// The picture the renderer paints of the texts with T written as `value`
// in the z formula "T*sin(s)+r/4".
TImage FramePicture(TPanelTexts texts, const std::string& value) {
  texts.Surface.RovZ = "(" + value + ")*sin(s)+r/4";
  return THeadlessRun(texts, TMethod::Sort).View.Image;
}

class TPlayTest : public TPanelTest {
protected:
  TPlayTest() {
    Control_Panel.Player().SetQuestion(Question);
    Control_Panel.ViewMenu().SetExportProgress(Progress);
    Control_Panel.SetText(&TSurfaceTexts::RovZ, "T*sin(s)+r/4");
  }

  TAnimationPlayer& Player() { return Control_Panel.Player(); }
  QAction* Entry(const char* text) {
    for (QAction* action : Control_Panel.ViewMenu().Menu().actions())
      if (action->text() == QString::fromUtf8(text)) return action;
    throw std::logic_error(std::string("no menu entry ") + text);
  }
  void Choose(const char* text) { Entry(text)->trigger(); }
  bool WaitUntilStopped() { return QTest::qWaitFor([this] { return !Player().Playing(); }, 60000); }

  TAnsweringAnimation Question;
  TRecordingProgress Progress;
};

// The frames are painted in the view one after another, each as the renderer
// paints the formulas with T's value written out; the play then ends by
// itself and the entry is "Play..." again. Without a play T stands for 0.
TEST_F(TPlayTest, PlayPaintsEachFrameAsTheRendererPaintsIt) {
  Click(Button("Button1"));
  const TPanelTexts texts = Control_Panel.Texts();
  EXPECT_EQ(DifferingPixels(View().Picture(), FramePicture(texts, "0")), 0);

  Question.Answer = TAnimationTexts{"-1", "2", "4", ""};
  std::vector<long> differing;  // from each frame's picture, as it ends
  TPaintCounter paints(View().Image());
  const char* values[] = {"-1", "0", "1", "2"};
  Choose("Play...");
  ASSERT_TRUE(Player().Playing());
  EXPECT_EQ(Question.Titles, std::vector<std::string>{"Play"});
  EXPECT_EQ(Question.Parents, std::vector<QWidget*>{&View()});
  EXPECT_NO_THROW(Entry("Stop"));
  int seen = 0;
  while (Player().Playing() || seen < Player().FramesPlayed()) {
    if (Player().FramesPlayed() > seen) {
      seen = Player().FramesPlayed();
      differing.push_back(DifferingPixels(View().Picture(), FramePicture(texts, values[seen - 1])));
    }
    if (Player().Playing()) QTest::qWait(1);
  }
  EXPECT_EQ(Player().FramesPlayed(), 4);
  EXPECT_EQ(differing, std::vector<long>(differing.size(), 0));
  EXPECT_FALSE(differing.empty());
  EXPECT_NO_THROW(Entry("Play..."));
  EXPECT_TRUE(Reporter.Messages.empty());
  // The panel's fields stay as they were.
  EXPECT_EQ(Control_Panel.Text(&TSurfaceTexts::RovZ), "T*sin(s)+r/4");
  // The next run paints the panel's fields, T standing for 0 again.
  Click(Button("Button1"));
  EXPECT_EQ(DifferingPixels(View().Picture(), FramePicture(texts, "0")), 0);
}

// A turn asked for turns the view frame by frame as a turntable does.
TEST_F(TPlayTest, PlayTurnsTheViewWhenAsked) {
  Question.Answer = TAnimationTexts{"0", "1", "2", "45"};
  Choose("Play...");
  ASSERT_TRUE(WaitUntilStopped());
  ASSERT_EQ(Player().FramesPlayed(), 2);
  TPanelTexts texts = Control_Panel.Texts();
  texts.View.Alfa = "75";
  EXPECT_EQ(DifferingPixels(View().Picture(), FramePicture(texts, "1")), 0);
}

// The entry again ("Stop") and Esc stop a play after the frame being
// painted; nothing is painted after.
TEST_F(TPlayTest, StopAndEscStopThePlay) {
  Question.Answer = TAnimationTexts{"0", "1", "500", ""};
  for (const char* how : {"Stop", "Esc"}) {
    SCOPED_TRACE(how);
    Choose("Play...");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Player().FramesPlayed() >= 2; }, 60000));
    if (std::string(how) == "Stop")
      Choose("Stop");
    else
      QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_FALSE(Player().Playing());
    const int played = Player().FramesPlayed();
    EXPECT_LT(played, 500);
    TPaintCounter paints(View().Image());
    QTest::qWait(200);
    EXPECT_EQ(Player().FramesPlayed(), played);
    EXPECT_EQ(paints.Paints, 0);
    EXPECT_NO_THROW(Entry("Play..."));
  }
  EXPECT_TRUE(Reporter.Messages.empty());
}

// Closing the view window mid-play ends the program at once; the play
// paints nothing more.
TEST_F(TPlayTest, ClosingTheProgramMidPlayEndsIt) {
  Question.Answer = TAnimationTexts{"0", "1", "500", ""};
  QTimer::singleShot(0, &Control_Panel, [this] { Choose("Play..."); });
  TPaintCounter paints(View().Image());
  paints.AfterPaint = [this](int count) {
    if (count == 3) PostClose(&View());
  };
  EXPECT_EQ(RunEventLoop(), 0);
  EXPECT_FALSE(View().isVisible());
  const int played = Player().FramesPlayed();
  EXPECT_LT(played, 500);
  // Whatever the loop still holds paints no further frame.
  QTest::qWait(100);
  EXPECT_FALSE(Player().Playing());
  EXPECT_EQ(Player().FramesPlayed(), played);
}

// Frames that are no frames are refused with the reason, and nothing plays.
TEST_F(TPlayTest, BadFramesAreRefusedWithTheirReason) {
  struct TCase {
    TAnimationTexts Texts;
    const char* Message;
  };
  const TCase cases[] = {
      {{"1", "1", "5", ""}, "T must move between two different numbers from -1e+300 to 1e+300, not from 1 to 1"},
      {{"0", "", "5", ""}, "T must move between two different numbers from -1e+300 to 1e+300, not from 0 to "},
      {{"0", "1e999", "5", ""},
       "T must move between two different numbers from -1e+300 to 1e+300, not from 0 to 1e999"},
      {{"0,5", "1", "5", ""}, "T must move between two different numbers from -1e+300 to 1e+300, not from 0,5 to 1"},
      {{"0", "1", "1", ""}, "The frames must be a whole number from 2 to 9999, not 1"},
      {{"0", "1", "2.5", ""}, "The frames must be a whole number from 2 to 9999, not 2.5"},
      {{"0", "1", "5", "4000"}, "The turn per frame must be a number from -3600 to 3600 degrees, or empty, not 4000"},
      {{"0", "1", "5", "ten"}, "The turn per frame must be a number from -3600 to 3600 degrees, or empty, not ten"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    Reporter.Messages.clear();
    Question.Answer = c.Texts;
    Choose("Play...");
    EXPECT_FALSE(Player().Playing());
    EXPECT_EQ(Reporter.Messages, std::vector<std::string>{c.Message});
  }
  // The dialog starts from what was typed last, refused or not.
  EXPECT_EQ(Question.Asked.back().AlfaStep, "4000");
  Question.Answer.reset();
  Reporter.Messages.clear();
  Choose("Play...");
  EXPECT_FALSE(Player().Playing());
  EXPECT_TRUE(Reporter.Messages.empty());
}

// The export writes every frame into one GIF that decodes back: the first
// frame exact, 25 frames a second, looping for ever; cancelled, or with a
// frame that fails, it leaves the old file as it was.
TEST_F(TPlayTest, ExportAnimationWritesAGifWholeOrNotAtAll) {
  Click(Button("Button1"));
  const TImage shown = View().Picture();
  const TPanelTexts texts = Control_Panel.Texts();
  Question.Answer = TAnimationTexts{"0.5", "2", "3", "10"};
  Question.File = TemporaryFile("anim.gif");
  std::filesystem::remove(Question.File);
  Choose("Export Animation...");
  ASSERT_TRUE(Reporter.Messages.empty()) << Reporter.Messages.front();
  EXPECT_EQ(Question.Titles, std::vector<std::string>{"Export Animation"});
  EXPECT_EQ(Progress.Parents, std::vector<QWidget*>{&View()});
  ASSERT_FALSE(Progress.Shares.empty());
  EXPECT_TRUE(std::is_sorted(Progress.Shares.begin(), Progress.Shares.end()));
  EXPECT_EQ(Progress.Shares.back(), 1.0);
  const TDecoded decoded = Decode(FileBytes(Question.File));
  ASSERT_EQ(decoded.Frames.size(), 3u);
  EXPECT_EQ(decoded.Delays, (std::vector<int>{4, 4, 4}));
  EXPECT_TRUE(decoded.LoopsForEver);
  EXPECT_TRUE(SamePixels(decoded.Frames[0], PixelsOf(FramePicture(texts, "0.5"))));
  // The view and its picture stay as they were.
  EXPECT_EQ(DifferingPixels(View().Picture(), shown), 0);

  const std::vector<double> shares = Progress.Shares;
  std::ofstream(Question.File, std::ios::trunc) << "old";
  Progress.CancelAt = shares[shares.size() / 2];
  Choose("Export Animation...");
  EXPECT_TRUE(Reporter.Messages.empty());
  EXPECT_EQ(FileBytes(Question.File), "old");

  Progress.CancelAt = 2.0;
  Control_Panel.SetText(&TSurfaceTexts::RovZ, "1/(T-2)");
  Choose("Export Animation...");
  ASSERT_EQ(Reporter.Messages.size(), 1u);
  EXPECT_TRUE(Reporter.Messages[0].starts_with("The animation was not written: frame 3 of 3: "))
      << Reporter.Messages[0];
  EXPECT_EQ(FileBytes(Question.File), "old");

  Reporter.Messages.clear();
  Question.File = TemporaryFile("anim.png");
  Choose("Export Animation...");
  EXPECT_EQ(Reporter.Messages,
            std::vector<std::string>{"An animation is written as a GIF file: its name must end in .gif, not " +
                                     Question.File});
  EXPECT_FALSE(std::filesystem::exists(Question.File));
  std::filesystem::remove(TemporaryFile("anim.gif"));
}

}  // namespace
