// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>

#include <iterator>
#include <vector>

#include "PanelFixture.h"
#include "graphics/PictureSize.h"

namespace {

// A caption and the field it names, which stands to its right on its row.
struct TCaptionedField {
  const char* Caption;
  int PixelHeight;
  const char* Field;
};

const TCaptionedField CaptionedFields[] = {
    {"Horizont. angle", 15, "EditAlfa"},
    {"Vertical angle", 15, "EditBeta"},
    {"Center Dist", 15, "EditD"},
    {"x =", 15, "EditX1"},
    {"y =", 15, "EditY1"},
    {"x(r,s)=", 15, "EditRovX"},
    {"y(r,s)=", 15, "EditRovY"},
    {"z(r,s)=", 15, "EditRovZ"},
    {"r=", 15, "EditR1"},
    {"s=", 15, "EditS1"},
    {"Time", 10, "EditTimeLayer"},
    {"Ratio", 10, "EditRatio"},
};

// A heading and the control it stands above, named by its object name or,
// for a caption, by its text.
struct THeading {
  const char* Text;
  int PixelHeight;
  const char* Below;
};

const THeading Headings[] = {
    {"Perspective", 15, "Horizont. angle"},
    {"Scale", 15, "EditX2"},
    {"Parameters Limits", 15, "EditR1"},
    {"Segm.", 13, "EditSegmR"},
};

struct TButton {
  const char* Name;
  const char* Text;
  const char* ReadOut;  // the field below that shows its result, if any
};

const TButton Buttons[] = {
    {"Start_Button", "Layers", "EditTimeLayer"},
    {"Button1", "Sort", "EditTimeSort"},
    {"Button2", "Ratio", "EditRatio"},
    {"Exit_Button", "Exit", nullptr},
};

struct TStartText {
  const char* Field;
  const char* Text;
};

const TStartText StartTexts[] = {
    {"EditAlfa", "30"},     {"EditBeta", "25"},
    {"EditD", "15"},        {"EditX1", "-7"},
    {"EditX2", "7"},        {"EditY1", "-6.5"},
    {"EditY2", "7.5"},      {"EditRovX", "sin(r)*(4+2*cos(s))"},
    {"EditRovY", "cos(r)*(4+2*cos(s))"}, {"EditRovZ", "2*sin(s)"},
    {"EditR1", "0"},        {"EditR2", "6.28"},
    {"EditS1", "3.14"},     {"EditS2", "6.28"},
    {"EditSegmR", "40"},    {"EditSegmS", "20"},
    {"EditTimeLayer", "0"}, {"EditTimeSort", "0"},
    {"EditRatio", "0"},
};

// Fields one under another with their left edges in line, top to bottom.
const std::vector<std::vector<const char*>> Columns = {
    {"EditAlfa", "EditBeta", "EditD"},    {"EditX1", "EditY1"},
    {"EditX2", "EditY2"},                 {"EditRovX", "EditRovY", "EditRovZ"},
    {"EditR1", "EditS1"},                 {"EditR2", "EditS2"},
    {"EditSegmR", "EditSegmS"},
};

// Controls side by side on one row, left to right.
const std::vector<std::vector<const char*>> Rows = {
    {"EditX1", "EditX2"},
    {"EditY1", "EditY2"},
    {"EditR1", "EditR2", "EditSegmR"},
    {"EditS1", "EditS2", "EditSegmS"},
    {"Start_Button", "Button1", "Button2", "Exit_Button"},
    {"EditTimeLayer", "EditTimeSort", "EditRatio"},
};

// Where a label's text is drawn: from its left edge, as wide as the text.
QRect DrawnText(const QLabel* label) {
  // The width is the text's horizontal advance in the label's font, not the label's width, so a
  // label wider than its text counts only the span its text covers; a label 100 pixels wide whose
  // text advances 40 gives a rectangle 40 wide at the label's x.
  return {label->x(), label->y(), QFontMetrics(label->font()).horizontalAdvance(label->text()),
          label->height()};
}

bool SameRow(const QRect& a, const QRect& b) {
  // Two rectangles share a row when each one's vertical centre lies within the other's top to
  // bottom; for a at y 10..24 (centre 17) and b at 12..32 (centre 22), 17 lies in 12..32 and 22 in
  // 10..24, so they do.
  return a.center().y() >= b.top() && a.center().y() <= b.bottom() && b.center().y() >= a.top() &&
         b.center().y() <= a.bottom();
}

using TStartUp = TPanelTest;

TEST_F(TStartUp, WindowsHaveTheirTitlesAndPlaces) {
  EXPECT_EQ(Control_Panel.windowTitle(), QStringLiteral("Vantora - Control Panel"));
  // frameGeometry includes the window frame, so this is the outer corner of the window, not of its
  // client area.
  EXPECT_EQ(Control_Panel.frameGeometry().topLeft(), QPoint(18, 100));
  EXPECT_TRUE(Control_Panel.isVisible());

  EXPECT_EQ(View().windowTitle(), QStringLiteral("Param Plane - Hide of Edges"));
  EXPECT_EQ(View().frameGeometry().topLeft(), QPoint(370, 100));
  // The client area is exactly one square picture of PictureSize on each side.
  EXPECT_EQ(View().size(), QSize(PictureSize, PictureSize));
  EXPECT_TRUE(View().isVisible());

  EXPECT_EQ(Control_Panel.font().pixelSize(), 10);
  EXPECT_EQ(View().font().pixelSize(), 10);
}

// Both windows show the program's icon, the torus installed with it, in
// every size of the icon theme.
TEST_F(TStartUp, WindowsShowTheProgramsTorusIcon) {
  // Both pointers are cast to QWidget* so that the braced list has a single element type.
  for (const QWidget* window : {static_cast<QWidget*>(&Control_Panel), static_cast<QWidget*>(&View())}) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    const QIcon icon = window->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Streaming the size names the missing icon size in the failure output.
    for (const int size : {32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // Transparent around the torus, painted in the surface's colours inside.
    const QImage image = icon.pixmap(QSize(256, 256)).toImage();
    ASSERT_EQ(image.size(), QSize(256, 256));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    long opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 255) ++opaque;
    // More than an eighth of the 65536 pixels, that is over 8192, must be fully opaque.
    EXPECT_GT(opaque, 256 * 256 / 8);
  }
}

// Returns the direct child label whose text matches exactly, or nullptr when there is none; with
// two matches it records a failure and returns the later one.
QLabel* LabelReading(const QWidget& panel, const char* text) {
  QLabel* found = nullptr;
  for (QLabel* label : panel.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->text() != QString::fromUtf8(text)) continue;
    EXPECT_EQ(found, nullptr) << "two labels read " << text;
    found = label;
  }
  return found;
}

TEST_F(TStartUp, EveryCaptionStandsLeftOfTheFieldItNames) {
  for (const TCaptionedField& named : CaptionedFields) {
    SCOPED_TRACE(named.Caption);
    const QLabel* caption = LabelReading(Control_Panel, named.Caption);
    // An ASSERT in the test body ends the whole test, so a missing caption stops the remaining
    // entries from being checked.
    ASSERT_NE(caption, nullptr);
    const auto* field = Control_Panel.findChild<QLineEdit*>(QString::fromUtf8(named.Field));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(caption->font().pixelSize(), named.PixelHeight);
    EXPECT_TRUE(SameRow(caption->geometry(), field->geometry()));
    const QRect text = DrawnText(caption);
    // The right edge of the caption's text must lie strictly left of the field's left edge.
    EXPECT_LT(text.right(), field->x());
    // Nothing stands between a caption and its field.
    for (const auto* other : Control_Panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (other == caption || other == field) continue;
      const QRect place = other->geometry();
      // Another control counts as standing between when it shares the field's row and lies wholly
      // inside the gap from the caption text's right edge to the field's left edge.
      EXPECT_FALSE(SameRow(place, field->geometry()) && place.left() > text.right() &&
                   place.right() < field->x())
          << other->objectName().toStdString();
    }
  }
}

TEST_F(TStartUp, HeadingsAndButtonsStandAboveWhatTheyHead) {
  // The lambda returns void, so its ASSERT_NE leaves only the lambda and the loops that call it go
  // on to the next entry.
  const auto below = [&](const QWidget* top, const char* name) {
    SCOPED_TRACE(name);
    const QWidget* under = Control_Panel.findChild<QWidget*>(QString::fromUtf8(name));
    // The fallback lets a heading name a caption by its text, as "Perspective" names "Horizont.
    // angle", which has no object name to find it by.
    if (under == nullptr) under = LabelReading(Control_Panel, name);
    ASSERT_NE(under, nullptr);
    // The headed control must begin strictly below the heading's bottom edge.
    EXPECT_LT(top->geometry().bottom(), under->y());
    // For a label only the span its text covers counts, so empty space on a wide label cannot make
    // the columns overlap.
    const QRect upper = qobject_cast<const QLabel*>(top) != nullptr
                            ? DrawnText(qobject_cast<const QLabel*>(top))
                            : top->geometry();
    // Some column of the heading stands over the headed control.
    EXPECT_TRUE(upper.left() <= under->geometry().right() && under->x() <= upper.right());
  };
  for (const THeading& heading : Headings) {
    SCOPED_TRACE(heading.Text);
    const QLabel* label = LabelReading(Control_Panel, heading.Text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font().pixelSize(), heading.PixelHeight);
    below(label, heading.Below);
  }
  for (const TButton& design : Buttons) {
    SCOPED_TRACE(design.Name);
    const auto* button = Control_Panel.findChild<QPushButton*>(QString::fromUtf8(design.Name));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8(design.Text));
    EXPECT_EQ(button->font().pixelSize(), 10);
    // Exit_Button has no read-out, so it is checked only for its text and font.
    if (design.ReadOut != nullptr) below(button, design.ReadOut);
  }
}

TEST_F(TStartUp, FieldsStartWithTheirTextsInTheWindowFont) {
  for (const TStartText& start : StartTexts) {
    SCOPED_TRACE(start.Field);
    const auto* field = Control_Panel.findChild<QLineEdit*>(QString::fromUtf8(start.Field));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QString::fromUtf8(start.Text));
    EXPECT_EQ(field->font().pixelSize(), 10);
  }
  // findChildren searches recursively here, so every line edit anywhere on the panel must have
  // exactly one entry in StartTexts.
  EXPECT_EQ(Control_Panel.findChildren<QLineEdit*>().size(),
            static_cast<qsizetype>(std::size(StartTexts)));
}

TEST_F(TStartUp, FieldsStandInTheirColumnsAndRows) {
  const auto place = [&](const char* name) {
    const auto* control = Control_Panel.findChild<QWidget*>(QString::fromUtf8(name));
    // EXPECT rather than ASSERT, because the lambda must return a value; a missing control gives
    // an empty QRect, so the comparisons that use it fail as well.
    EXPECT_NE(control, nullptr) << name;
    return control != nullptr ? control->geometry() : QRect();
  };
  for (const auto& column : Columns) {
    // Each entry is compared with the one before it, so a list of one entry checks nothing.
    for (std::size_t i = 1; i < column.size(); ++i) {
      SCOPED_TRACE(column[i]);
      EXPECT_EQ(place(column[i]).left(), place(column[i - 1]).left());
      // Strictly below: the next field's top must exceed the previous field's bottom.
      EXPECT_GT(place(column[i]).top(), place(column[i - 1]).bottom());
    }
  }
  for (const auto& row : Rows) {
    for (std::size_t i = 1; i < row.size(); ++i) {
      SCOPED_TRACE(row[i]);
      EXPECT_TRUE(SameRow(place(row[i]), place(row[i - 1])));
      // Each control must begin strictly right of the previous control's right edge.
      EXPECT_GT(place(row[i]).left(), place(row[i - 1]).right());
    }
  }
}

TEST_F(TStartUp, EveryControlIsWhollySeenAndDrawnInTheFaceAskedFor) {
  // rect() starts at 0,0, the same coordinates the children's geometry uses.
  const QRect client = Control_Panel.rect();
  std::vector<QRect> taken;  // the fields, the buttons and the drawn captions
  for (const auto* control : Control_Panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_TRUE(client.contains(control->geometry()));
    // The face asked for is the face drawn, not a silent substitute.
    EXPECT_EQ(QFontInfo(control->font()).family(), control->font().family());
    const auto* label = qobject_cast<const QLabel*>(control);
    const QRect drawn = label != nullptr ? DrawnText(label) : control->geometry();
    // Every drawn span is compared with each span taken before it, so no two controls may overlap.
    for (const QRect& other : taken) EXPECT_FALSE(drawn.intersects(other));
    taken.push_back(drawn);
  }
  // The count of direct children must equal the four tables together, so the panel holds no widget
  // beyond the captions, headings, buttons and fields listed.
  EXPECT_EQ(taken.size(), std::size(CaptionedFields) + std::size(Headings) +
                              std::size(Buttons) + std::size(StartTexts));
}

TEST_F(TStartUp, EveryCaptionAndButtonTextFits) {
  for (const auto* label : Control_Panel.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(label->text().toStdString());
    // Each label must be at least as wide as its text's advance in its own font.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
  }
  for (const auto* button : Control_Panel.findChildren<QPushButton*>()) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width());
  }
}

TEST_F(TStartUp, OnlyTheTopEdgeIsDisabledAndTheReadOutsTakeTyping) {
  for (const auto* field : Control_Panel.findChildren<QLineEdit*>()) {
    SCOPED_TRACE(field->objectName().toStdString());
    // Exactly one line edit, the one Field returns for Y2, is disabled; every other one must be
    // enabled.
    EXPECT_EQ(field->isEnabled(), field != Field(&TViewTexts::Y2));
    EXPECT_FALSE(field->isReadOnly());
  }

  Click(ReadOut("EditTimeSort"));
  QTest::keyClicks(ReadOut("EditTimeSort"), "3");
  // "03" shows the typed key added after the start text "0" rather than refused, so the read-out
  // takes typing.
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("03"));
}

TEST_F(TStartUp, NoButtonIsADefaultButton) {
  for (const auto* button : Control_Panel.findChildren<QPushButton*>()) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
  }
  // Enter in a field must not start a run.
  Enter(Field(&TViewTexts::Alfa));
  // A marker text: a run started by Return would rewrite this read-out.
  ReadOut("EditTimeSort")->setText(QStringLiteral("untouched"));
  QTest::keyClick(Field(&TViewTexts::Alfa), Qt::Key_Return);
  EXPECT_EQ(ReadOut("EditTimeSort")->text(), QStringLiteral("untouched"));
}

TEST_F(TStartUp, TabWalksTheDesignedOrderAndComesBack) {
  const QStringList expected = {
      "EditAlfa",     "EditBeta",      "EditX1",       "EditX2",    "EditY1",    "Exit_Button",
      "EditR1",       "EditR2",        "EditS1",       "EditS2",    "EditRovX",  "EditRovY",
      "EditRovZ",     "EditD",         "Button1",      "EditTimeLayer", "EditTimeSort", "EditRatio",
      "EditSegmR",    "EditSegmS",     "Button2",      "Start_Button"};
  // At start the focus rests on Start_Button.
  ASSERT_EQ(QApplication::focusWidget(), Button("Start_Button"));
  QStringList visited;
  // Tab is pressed once for each of the 22 names; the last press lands back on Start_Button, the
  // list's last entry, which shows the focus order closes into a loop.
  for (qsizetype step = 0; step < expected.size(); ++step) {
    PressTab();
    // focusWidget must not be null after each press, or this dereference fails.
    visited << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(visited, expected);
}

TEST_F(TStartUp, ViewShowsAWhitePictureOnARaisedPanel) {
  const QFrame* panel = View().Panel();
  // The panel fills the view window from its origin.
  EXPECT_EQ(panel->geometry(), QRect(0, 0, PictureSize, PictureSize));
  EXPECT_EQ(panel->frameShape(), QFrame::Panel);
  EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
  EXPECT_EQ(panel->lineWidth(), 1);

  const QWidget* image = View().Image();
  EXPECT_EQ(image->parentWidget(), panel);
  // The image sits 1 pixel in from the panel's corner, the panel's line width of 1.
  EXPECT_EQ(image->geometry(), QRect(1, 1, PictureSize, PictureSize));
  EXPECT_EQ(View().Picture().Width(), PictureSize);
  EXPECT_EQ(View().Picture().Height(), PictureSize);

  // grab renders the widget as it is shown, and every pixel must be pure white.
  const QImage shown = View().Image()->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(PictureSize, PictureSize));
  long notWhite = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != qRgb(255, 255, 255)) ++notWhite;
  EXPECT_EQ(notWhite, 0);
}

}  // namespace
