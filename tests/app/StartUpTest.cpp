#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include "PanelFixture.h"
#include "graphics/PictureSize.h"

namespace {

enum class TKind { Label, Edit, Button };

struct TControl {
  const char* Name;
  TKind Kind;
  QRect Place;
  const char* Text;
  int PixelHeight;
};

// The panel's design: place, caption or default text and character height.
const TControl Design[] = {
    {"StaticText10", TKind::Label, {13, 7, 76, 20}, "Perspective", 15},
    {"StaticText7", TKind::Label, {13, 33, 93, 20}, "Horizont. angle", 15},
    {"EditAlfa", TKind::Edit, {124, 33, 39, 21}, "30", 10},
    {"StaticText8", TKind::Label, {13, 59, 86, 20}, "Vertical angle", 15},
    {"EditBeta", TKind::Edit, {124, 59, 39, 21}, "25", 10},
    {"StaticText9", TKind::Label, {13, 85, 69, 20}, "Center Dist", 15},
    {"EditD", TKind::Edit, {124, 85, 39, 21}, "15", 10},
    {"StaticText14", TKind::Label, {215, 33, 39, 20}, "Scale", 15},
    {"StaticText15", TKind::Label, {169, 59, 20, 20}, "x =", 15},
    {"EditX1", TKind::Edit, {189, 59, 39, 21}, "-7", 10},
    {"EditX2", TKind::Edit, {234, 59, 40, 21}, "7", 10},
    {"StaticText16", TKind::Label, {169, 85, 21, 20}, "y =", 15},
    {"EditY1", TKind::Edit, {189, 85, 39, 21}, "-6.5", 10},
    {"EditY2", TKind::Edit, {234, 85, 40, 21}, "7.5", 10},
    {"StaticText4", TKind::Label, {13, 111, 39, 20}, "x(r,s)=", 15},
    {"EditRovX", TKind::Edit, {59, 111, 104, 21}, "sin(r)*(4+2*cos(s))", 10},
    {"StaticText5", TKind::Label, {13, 137, 40, 20}, "y(r,s)=", 15},
    {"EditRovY", TKind::Edit, {59, 137, 104, 21}, "cos(r)*(4+2*cos(s))", 10},
    {"StaticText6", TKind::Label, {13, 163, 39, 20}, "z(r,s)=", 15},
    {"EditRovZ", TKind::Edit, {59, 163, 104, 21}, "2*sin(s)", 10},
    {"StaticText1", TKind::Label, {169, 111, 111, 20}, "Parameters Limits", 15},
    {"StaticText2", TKind::Label, {169, 137, 15, 20}, "r=", 15},
    {"EditR1", TKind::Edit, {189, 137, 39, 21}, "0", 10},
    {"EditR2", TKind::Edit, {234, 137, 40, 21}, "6.28", 10},
    {"StaticText3", TKind::Label, {169, 163, 18, 20}, "s=", 15},
    {"EditS1", TKind::Edit, {189, 163, 39, 21}, "3.14", 10},
    {"EditS2", TKind::Edit, {234, 163, 40, 21}, "6.28", 10},
    {"StaticText18", TKind::Label, {288, 111, 43, 20}, "Segm.", 13},
    {"EditSegmR", TKind::Edit, {288, 137, 40, 21}, "40", 10},
    {"EditSegmS", TKind::Edit, {288, 163, 40, 21}, "20", 10},
    {"Start_Button", TKind::Button, {60, 199, 53, 20}, "Layers", 10},
    {"Button1", TKind::Button, {120, 199, 49, 20}, "Sort", 10},
    {"Button2", TKind::Button, {232, 200, 41, 17}, "Ratio", 10},
    {"Exit_Button", TKind::Button, {289, 199, 40, 20}, "Exit", 10},
    {"StaticText13", TKind::Label, {8, 224, 27, 17}, "Time", 10},
    {"EditTimeLayer", TKind::Edit, {64, 224, 49, 21}, "0", 10},
    {"EditTimeSort", TKind::Edit, {120, 224, 49, 21}, "0", 10},
    {"StaticText17", TKind::Label, {184, 224, 29, 17}, "Ratio", 10},
    {"EditRatio", TKind::Edit, {232, 224, 41, 21}, "0", 10},
};

QString TextOf(const QWidget* control, TKind kind) {
  switch (kind) {
  case TKind::Label: return qobject_cast<const QLabel*>(control)->text();
  case TKind::Edit: return qobject_cast<const QLineEdit*>(control)->text();
  case TKind::Button: return qobject_cast<const QPushButton*>(control)->text();
  }
  return {};
}

bool IsKind(const QWidget* control, TKind kind) {
  switch (kind) {
  case TKind::Label: return qobject_cast<const QLabel*>(control) != nullptr;
  case TKind::Edit: return qobject_cast<const QLineEdit*>(control) != nullptr;
  case TKind::Button: return qobject_cast<const QPushButton*>(control) != nullptr;
  }
  return false;
}

using TStartUp = TPanelTest;

TEST_F(TStartUp, WindowsHaveTheirTitlesAndPlaces) {
  EXPECT_EQ(Control_Panel.windowTitle(), QStringLiteral("Vantora - Control Panel"));
  EXPECT_EQ(Control_Panel.frameGeometry().topLeft(), QPoint(18, 100));
  EXPECT_TRUE(Control_Panel.isVisible());

  EXPECT_EQ(View().windowTitle(), QStringLiteral("Param Plane - Hide of Edges"));
  EXPECT_EQ(View().frameGeometry().topLeft(), QPoint(370, 100));
  EXPECT_EQ(View().size(), QSize(PictureSize, PictureSize));
  EXPECT_TRUE(View().isVisible());

  EXPECT_EQ(Control_Panel.font().pixelSize(), 10);
  EXPECT_EQ(View().font().pixelSize(), 10);
}

TEST_F(TStartUp, EveryControlStandsWhereDesignedWithItsTextAndFont) {
  for (const TControl& design : Design) {
    SCOPED_TRACE(design.Name);
    const auto* control = Control_Panel.findChild<QWidget*>(QString::fromUtf8(design.Name));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsKind(control, design.Kind));
    EXPECT_EQ(control->geometry(), design.Place);
    EXPECT_EQ(TextOf(control, design.Kind), QString::fromUtf8(design.Text));
    EXPECT_EQ(control->font().pixelSize(), design.PixelHeight);
    // The face asked for is the face drawn, not a silent substitute.
    EXPECT_EQ(QFontInfo(control->font()).family(), control->font().family());
  }
}

TEST_F(TStartUp, EveryCaptionFitsItsDesignedWidth) {
  for (const TControl& design : Design) {
    if (design.Kind != TKind::Label) continue;
    SCOPED_TRACE(design.Name);
    const auto* label = Control_Panel.findChild<QLabel*>(QString::fromUtf8(design.Name));
    ASSERT_NE(label, nullptr);
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
  }
}

TEST_F(TStartUp, OnlyTheTopEdgeIsDisabledAndTheReadOutsTakeTyping) {
  for (const auto* field : Control_Panel.findChildren<QLineEdit*>()) {
    SCOPED_TRACE(field->objectName().toStdString());
    EXPECT_EQ(field->isEnabled(), field != Control_Panel.EditY2);
    EXPECT_FALSE(field->isReadOnly());
  }

  Click(Control_Panel.EditTimeSort);
  QTest::keyClicks(Control_Panel.EditTimeSort, "3");
  EXPECT_EQ(Control_Panel.EditTimeSort->text(), QStringLiteral("03"));
}

TEST_F(TStartUp, NoButtonIsADefaultButton) {
  for (const auto* button : Control_Panel.findChildren<QPushButton*>()) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
  // Enter in a field must not start a run.
  Enter(Control_Panel.EditAlfa);
  Control_Panel.EditTimeSort->setText(QStringLiteral("untouched"));
  QTest::keyClick(Control_Panel.EditAlfa, Qt::Key_Return);
  EXPECT_EQ(Control_Panel.EditTimeSort->text(), QStringLiteral("untouched"));
}

TEST_F(TStartUp, TabWalksTheDesignedOrderAndComesBack) {
  const QStringList expected = {
      "EditAlfa",     "EditBeta",      "EditX1",       "EditX2",    "EditY1",    "Exit_Button",
      "EditR1",       "EditR2",        "EditS1",       "EditS2",    "EditRovX",  "EditRovY",
      "EditRovZ",     "EditD",         "Button1",      "EditTimeLayer", "EditTimeSort", "EditRatio",
      "EditSegmR",    "EditSegmS",     "Button2",      "Start_Button"};
  ASSERT_EQ(QApplication::focusWidget(), Control_Panel.Start_Button);
  QStringList visited;
  for (qsizetype step = 0; step < expected.size(); ++step) {
    PressTab();
    visited << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(visited, expected);
}

TEST_F(TStartUp, ViewShowsAWhitePictureOnARaisedPanel) {
  const QFrame* panel = View().Panel;
  EXPECT_EQ(panel->geometry(), QRect(0, 0, PictureSize, PictureSize));
  EXPECT_EQ(panel->frameShape(), QFrame::Panel);
  EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
  EXPECT_EQ(panel->lineWidth(), 1);

  const QWidget* image = View().Image;
  EXPECT_EQ(image->parentWidget(), panel);
  EXPECT_EQ(image->geometry(), QRect(1, 1, PictureSize, PictureSize));
  EXPECT_EQ(View().View.Image.Width(), PictureSize);
  EXPECT_EQ(View().View.Image.Height(), PictureSize);

  const QImage shown = View().Image->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(PictureSize, PictureSize));
  long notWhite = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != qRgb(255, 255, 255)) ++notWhite;
  EXPECT_EQ(notWhite, 0);
}

}  // namespace
