#include "app/ControlPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <initializer_list>
#include <map>
#include <vector>

#include "app/DesignFont.h"
#include "app/PictureExport.h"
#include "app/ProgramEnding.h"
#include "app/ProgramIcon.h"
#include "app/ViewNavigation.h"
#include "graphics/PictureSize.h"

namespace {

// A label whose font is zero uses the window's font.
QLabel* Label(QWidget* parent, const char* name, QRect place, const char* caption, int pixelHeight = 0) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setGeometry(place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (pixelHeight != 0) label->setFont(DesignFont(pixelHeight));
  return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, QRect place, const char* text) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
  edit->setObjectName(QString::fromUtf8(name));
  edit->setGeometry(place);
  return edit;
}

QPushButton* Button(QWidget* parent, const char* name, QRect place, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setGeometry(place);
  // Enter must not start a run from wherever the focus is.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

bool Fits(const QLabel* label, const QFont& font) {
  return QFontMetrics(font).horizontalAdvance(label->text()) <= label->width();
}

// The labels were laid out for a face narrower than the stand-in, whose
// captions would be cut off at the designed widths. Labels of one height are
// narrowed together, just enough for the widest to fit, so that the captions
// keep their height and their look matches.
void NarrowToFit(const std::vector<QLabel*>& labels) {
  std::map<int, std::vector<QLabel*>> byHeight;
  for (QLabel* label : labels) byHeight[label->font().pixelSize()].push_back(label);
  for (const auto& [height, group] : byHeight) {
    QFont font = group.front()->font();
    const auto allFit = [&] {
      for (const QLabel* label : group)
        if (!Fits(label, font)) return false;
      return true;
    };
    for (int stretch = 100; stretch >= 50 && !allFit(); --stretch) font.setStretch(stretch);
    if (font.stretch() == QFont::AnyStretch || font.stretch() == 100) continue;
    for (QLabel* label : group) label->setFont(font);
  }
}

// The exit of a field is a move of the focus to another control of the same
// window: not a switch to another window or a popup, after which the focus
// comes back to the field.
bool LeftForAnotherControl(const QObject* field, const QFocusEvent& event, const QWidget* window) {
  if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) return false;
  const QWidget* next = QApplication::focusWidget();
  return next != nullptr && next != field && next->window() == window;
}

// Counts a run for as long as it lasts, however it ends.
class TRunCount {
public:
  explicit TRunCount(int& runs) : Runs(runs) { ++Runs; }
  ~TRunCount() { --Runs; }
  TRunCount(const TRunCount&) = delete;
  TRunCount& operator=(const TRunCount&) = delete;

private:
  int& Runs;
};

// The panel starts with the inputs of the worked example, part of a torus.
const TPanelTexts& Defaults() {
  static const TPanelTexts Texts;
  return Texts;
}

}  // namespace

TControl_Panel::TControl_Panel(TReporter& reporter, TFileChooser& fileChooser, int threads)
    : StaticText10(Label(this, "StaticText10", {13, 7, 76, 20}, "Perspective", 15)),
      StaticText7(Label(this, "StaticText7", {13, 33, 93, 20}, "Horizont. angle", 15)),
      EditAlfa(Edit(this, "EditAlfa", {124, 33, 39, 21}, Defaults().Alfa.c_str())),
      StaticText8(Label(this, "StaticText8", {13, 59, 86, 20}, "Vertical angle", 15)),
      EditBeta(Edit(this, "EditBeta", {124, 59, 39, 21}, Defaults().Beta.c_str())),
      StaticText9(Label(this, "StaticText9", {13, 85, 69, 20}, "Center Dist", 15)),
      EditD(Edit(this, "EditD", {124, 85, 39, 21}, Defaults().D.c_str())),
      StaticText14(Label(this, "StaticText14", {215, 33, 39, 20}, "Scale", 15)),
      StaticText15(Label(this, "StaticText15", {169, 59, 20, 20}, "x =", 15)),
      EditX1(Edit(this, "EditX1", {189, 59, 39, 21}, Defaults().X1.c_str())),
      EditX2(Edit(this, "EditX2", {234, 59, 40, 21}, Defaults().X2.c_str())),
      StaticText16(Label(this, "StaticText16", {169, 85, 21, 20}, "y =", 15)),
      EditY1(Edit(this, "EditY1", {189, 85, 39, 21}, Defaults().Y1.c_str())),
      EditY2(Edit(this, "EditY2", {234, 85, 40, 21}, Defaults().Y2.c_str())),
      StaticText4(Label(this, "StaticText4", {13, 111, 39, 20}, "x(r,s)=", 15)),
      EditRovX(Edit(this, "EditRovX", {59, 111, 104, 21}, Defaults().RovX.c_str())),
      StaticText5(Label(this, "StaticText5", {13, 137, 40, 20}, "y(r,s)=", 15)),
      EditRovY(Edit(this, "EditRovY", {59, 137, 104, 21}, Defaults().RovY.c_str())),
      StaticText6(Label(this, "StaticText6", {13, 163, 39, 20}, "z(r,s)=", 15)),
      EditRovZ(Edit(this, "EditRovZ", {59, 163, 104, 21}, Defaults().RovZ.c_str())),
      StaticText1(Label(this, "StaticText1", {169, 111, 111, 20}, "Parameters Limits", 15)),
      StaticText2(Label(this, "StaticText2", {169, 137, 15, 20}, "r=", 15)),
      EditR1(Edit(this, "EditR1", {189, 137, 39, 21}, Defaults().R1.c_str())),
      EditR2(Edit(this, "EditR2", {234, 137, 40, 21}, Defaults().R2.c_str())),
      StaticText3(Label(this, "StaticText3", {169, 163, 18, 20}, "s=", 15)),
      EditS1(Edit(this, "EditS1", {189, 163, 39, 21}, Defaults().S1.c_str())),
      EditS2(Edit(this, "EditS2", {234, 163, 40, 21}, Defaults().S2.c_str())),
      StaticText18(Label(this, "StaticText18", {288, 111, 43, 20}, "Segm.", 13)),
      EditSegmR(Edit(this, "EditSegmR", {288, 137, 40, 21}, Defaults().SegmR.c_str())),
      EditSegmS(Edit(this, "EditSegmS", {288, 163, 40, 21}, Defaults().SegmS.c_str())),
      Start_Button(Button(this, "Start_Button", {60, 199, 53, 20}, "Layers")),
      Button1(Button(this, "Button1", {120, 199, 49, 20}, "Sort")),
      Button2(Button(this, "Button2", {232, 200, 41, 17}, "Ratio")),
      Exit_Button(Button(this, "Exit_Button", {289, 199, 40, 20}, "Exit")),
      StaticText13(Label(this, "StaticText13", {8, 224, 27, 17}, "Time")),
      EditTimeLayer(Edit(this, "EditTimeLayer", {64, 224, 49, 21}, "0")),
      EditTimeSort(Edit(this, "EditTimeSort", {120, 224, 49, 21}, "0")),
      StaticText17(Label(this, "StaticText17", {184, 224, 29, 17}, "Ratio")),
      EditRatio(Edit(this, "EditRatio", {232, 224, 41, 21}, "0")),
      Host(*this, reporter) {
  setObjectName(QStringLiteral("Control_Panel"));
  setWindowTitle(QStringLiteral("Vantora - Control Panel"));
  setFont(DesignFont(10));
  move(18, 100);
  // The client area of the designed outer size 346 x 282 inside a frame of
  // 4-pixel borders and a 19-pixel caption.
  resize(338, 255);

  // Only SetY2 writes the top edge.
  EditY2->setEnabled(false);

  NarrowToFit({StaticText10, StaticText7, StaticText8, StaticText9, StaticText14, StaticText15,
               StaticText16, StaticText4, StaticText5, StaticText6, StaticText1, StaticText2,
               StaticText3, StaticText18, StaticText13, StaticText17});

  const std::initializer_list<QWidget*> tabOrder = {
      Start_Button, EditAlfa,  EditBeta,      EditX1,       EditX2,    EditY1,    Exit_Button, EditR1,
      EditR2,       EditS1,    EditS2,        EditRovX,     EditRovY,  EditRovZ,  EditD,       Button1,
      EditTimeLayer, EditTimeSort, EditRatio, EditSegmR,    EditSegmS, Button2};
  QWidget* previous = nullptr;
  for (QWidget* control : tabOrder) {
    if (previous != nullptr) setTabOrder(previous, control);
    previous = control;
  }
  Start_Button->setFocus();

  connect(Start_Button, &QPushButton::clicked, this, &TControl_Panel::HideLayers);
  connect(Button1, &QPushButton::clicked, this, &TControl_Panel::HideSort);
  connect(Button2, &QPushButton::clicked, this, &TControl_Panel::Ratio);
  connect(Exit_Button, &QPushButton::clicked, this, &TControl_Panel::Exit);
  for (QLineEdit* field : {EditX1, EditX2, EditY1}) field->installEventFilter(this);
  for (QPushButton* button : {Start_Button, Button1, Button2, Exit_Button}) button->installEventFilter(this);

  SetDraw3D();
  const QIcon icon = ProgramIcon();
  setWindowIcon(icon);
  Draw3D->setWindowIcon(icon);
  Renderer = std::make_unique<TRenderer>(Draw3D->View, Parameters, Host, TSweepLimits{}, threads);
  Navigation = std::make_unique<TViewNavigation>(*this, *Draw3D);
  PictureExport = std::make_unique<TPictureExport>(*Draw3D, reporter, fileChooser);
}

TControl_Panel::~TControl_Panel() {
  // The fields outlive this object's members while QWidget deletes its
  // children, and a field that loses the focus then would call SetY2 on a
  // half-destroyed panel.
  for (QLineEdit* field : {EditX1, EditX2, EditY1}) field->removeEventFilter(this);
  for (QPushButton* button : {Start_Button, Button1, Button2, Exit_Button}) {
    button->removeEventFilter(this);
    button->disconnect(this);
  }
}

void TControl_Panel::SetDraw3D() {
  Draw3D = std::make_unique<TViewWindow>();
  Draw3D->resize(PictureSize, PictureSize);
  Draw3D->SetImageSize(PictureSize, PictureSize);
  Draw3D->move(370, 100);
  Draw3D->setWindowTitle(QStringLiteral("Param Plane - Hide of Edges"));
  connect(Draw3D.get(), &TViewWindow::Closed, this, &TControl_Panel::Exit);
  Draw3D->show();
  Parameters.TimeSort = 0;
}

TPanelTexts TControl_Panel::Texts() const {
  const auto text = [](const QLineEdit* field) { return field->text().toStdString(); };
  TPanelTexts texts;
  texts.X1 = text(EditX1);
  texts.X2 = text(EditX2);
  texts.Y1 = text(EditY1);
  texts.Y2 = text(EditY2);
  texts.R1 = text(EditR1);
  texts.R2 = text(EditR2);
  texts.S1 = text(EditS1);
  texts.S2 = text(EditS2);
  texts.SegmR = text(EditSegmR);
  texts.SegmS = text(EditSegmS);
  texts.RovX = text(EditRovX);
  texts.RovY = text(EditRovY);
  texts.RovZ = text(EditRovZ);
  texts.Alfa = text(EditAlfa);
  texts.Beta = text(EditBeta);
  texts.D = text(EditD);
  return texts;
}

template <typename TCommand>
bool TControl_Panel::Completed(TCommand&& command) {
  // A click that was waiting behind Exit.
  if (ExitGiven) return false;
  TRunOutcome outcome;
  try {
    outcome = command();
  } catch (const TProgramEnding&) {
    // Exit has already told the event loop to return; the run just ends.
    return false;
  }
  Host.RunEnded();
  return outcome.Kind == TOutcomeKind::Completed;
}

bool TControl_Panel::Reported(const std::function<void()>& handler) {
  return Completed([&] { return ReportFailures(Host, handler); });
}

void TControl_Panel::Run(const std::function<TRunOutcome()>& method) {
  {
    const TRunCount running(RunsInProgress);
    Completed(method);
  }
  // A drag or a wheel turn that arrived during the run is painted now.
  Navigation->RunEnded();
}

void TControl_Panel::HideLayers() {
  Run([this] { return Renderer->HideLayers(); });
}

void TControl_Panel::HideSort() {
  Run([this] { return Renderer->HideSort(); });
}

void TControl_Panel::Ratio() {
  Completed([this] { return Renderer->Ratio(); });
}

bool TControl_Panel::SetY2() {
  return Reported([this] {
    const std::string top = ::SetY2(Texts(), Draw3D->width(), Draw3D->height(), Draw3D->View);
    EditY2->setText(QString::fromStdString(top));
  });
}

void TControl_Panel::Exit() {
  ExitGiven = true;
  Draw3D->hide();
  QCoreApplication::exit(0);
}

bool TControl_Panel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched == ClickToDrop) {
    ClickToDrop = nullptr;
    return true;
  }
  if (event->type() != QEvent::FocusOut) return QWidget::eventFilter(watched, event);
  const auto& focusOut = *static_cast<QFocusEvent*>(event);
  const bool windowField = watched == EditX1 || watched == EditX2 || watched == EditY1;
  if (!windowField || !LeftForAnotherControl(watched, focusOut, this)) return QWidget::eventFilter(watched, event);
  // Taken before SetY2, whose error box moves the focus.
  QWidget* next = QApplication::focusWidget();
  if (SetY2()) return QWidget::eventFilter(watched, event);

  // A click that moves the focus gives it before the press is delivered, so
  // the press on the button is still to come, in this same dispatch. With
  // the error box, the release has gone to the box and the button would stay
  // down; without it the run would start and report the same field again.
  const bool button = next == Start_Button || next == Button1 || next == Button2 || next == Exit_Button;
  if (focusOut.reason() == Qt::MouseFocusReason && button) {
    ClickToDrop = next;
    // Should the press never come, the next click is a click of its own.
    QTimer::singleShot(0, this, [this] { ClickToDrop = nullptr; });
  }
  return QWidget::eventFilter(watched, event);
}
