// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

#include "app/DesignFont.h"
#include "app/PanelLayout.h"
#include "app/AnimationPlayer.h"
#include "app/PictureExport.h"
#include "app/ProgramEnding.h"
#include "app/ProgramIcon.h"
#include "app/SceneMenu.h"
#include "app/ViewMenu.h"
#include "app/ViewNavigation.h"
#include "graphics/PictureDifference.h"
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

// Where a field's row stands in PanelFields, and its control in the panel's
// list of fields.
std::size_t IndexOf(const TPanelField& field) { return static_cast<std::size_t>(&field - PanelFields.data()); }

// The caption a field's row names, where the panel's layout puts it.
void Caption(QWidget* parent, const TPanelField& field, const TLabelPlace& place) {
  const bool hasCaption = *field.Caption != '\0';
  // The table of fields and the layout describe one panel; a caption without
  // a place, or a place without a caption, is a fault of one of them.
  if (hasCaption != (place.Name != nullptr)) throw std::logic_error("a field's caption without its place");
  if (hasCaption) Label(parent, place.Name, place.Place, field.Caption, place.PixelHeight);
}

// The fields of the panel, each with its caption where it has one, placed
// as the layout has them, in the order of PanelFields.
std::array<QLineEdit*, PanelFields.size()> MakeFields(QWidget* panel) {
  std::array<QLineEdit*, PanelFields.size()> fields{};
  for (const TFieldPlace& place : FieldPlaces) {
    const TPanelField& field = PanelField(place.Field);
    Caption(panel, field, place.Caption);
    fields.at(IndexOf(field)) = Edit(panel, field.Name, place.Place, field.Default);
  }
  if (std::find(fields.begin(), fields.end(), nullptr) != fields.end())
    throw std::logic_error("a panel field without its place");
  return fields;
}

// The window edges whose exit recomputes the top edge.
constexpr TFieldText WindowEdges[] = {&TViewTexts::X1, &TViewTexts::X2, &TViewTexts::Y1};

// A control the Tab key reaches, by its place in the order.
struct TTabStop {
  int Rank;
  QWidget* Control;
};

// The order of the Tab key through the controls: the fields by their rows'
// ranks, the buttons and read-outs by theirs. The disabled top edge is
// passed by.
void SetTabOrder(const std::array<QLineEdit*, PanelFields.size()>& fields, std::vector<TTabStop> stops) {
  for (const TPanelField& field : PanelFields) stops.push_back({field.TabRank, fields.at(IndexOf(field))});
  std::sort(stops.begin(), stops.end(), [](const TTabStop& a, const TTabStop& b) { return a.Rank < b.Rank; });
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (stops[i - 1].Rank == stops[i].Rank) throw std::logic_error("two controls at one place in the Tab order");
    QWidget::setTabOrder(stops[i - 1].Control, stops[i].Control);
  }
}

}  // namespace

TControl_Panel::TControl_Panel(TReporter& reporter, TFileChooser& fileChooser, TFormulaQuestion& formulaQuestion,
                               int threads)
    : Fields(MakeFields(this)),
      Start_Button(Button(this, "Start_Button", {60, 199, 53, 20}, "Layers")),
      Button1(Button(this, "Button1", {120, 199, 49, 20}, "Sort")),
      Button2(Button(this, "Button2", {232, 200, 41, 17}, "Ratio")),
      Exit_Button(Button(this, "Exit_Button", {289, 199, 40, 20}, "Exit")),
      EditTimeLayer(Edit(this, "EditTimeLayer", {64, 224, 49, 21}, "0")),
      EditTimeSort(Edit(this, "EditTimeSort", {120, 224, 49, 21}, "0")),
      EditRatio(Edit(this, "EditRatio", {232, 224, 41, 21}, "0")),
      Host(*this, *Exit_Button, reporter) {
  Label(this, "StaticText10", {13, 7, 76, 20}, "Perspective", 15);
  Label(this, "StaticText14", {215, 33, 39, 20}, "Scale", 15);
  Label(this, "StaticText1", {169, 111, 111, 20}, "Parameters Limits", 15);
  Label(this, "StaticText13", {8, 224, 27, 17}, "Time");
  Label(this, "StaticText17", {184, 224, 29, 17}, "Ratio");

  setObjectName(QStringLiteral("Control_Panel"));
  setWindowTitle(QStringLiteral("Vantora - Control Panel"));
  setFont(DesignFont(10));
  move(18, 100);
  // The client area of the designed outer size 346 x 282 inside a frame of
  // 4-pixel borders and a 19-pixel caption.
  resize(338, 255);

  // Only SetY2 writes the top edge.
  Field(&TViewTexts::Y2)->setEnabled(false);

  const QList<QLabel*> labels = findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  NarrowToFit({labels.begin(), labels.end()});

  SetTabOrder(Fields, {{0, Start_Button},
                       {7, Exit_Button},
                       {16, Button1},
                       {17, EditTimeLayer},
                       {18, EditTimeSort},
                       {19, EditRatio},
                       {22, Button2}});
  Start_Button->setFocus();

  connect(Start_Button, &QPushButton::clicked, this, &TControl_Panel::HideLayers);
  connect(Button1, &QPushButton::clicked, this, &TControl_Panel::HideSort);
  connect(Button2, &QPushButton::clicked, this, &TControl_Panel::Ratio);
  connect(Exit_Button, &QPushButton::clicked, this, &TControl_Panel::Exit);
  for (const TFieldText edge : WindowEdges) Field(edge)->installEventFilter(this);
  for (QPushButton* button : {Start_Button, Button1, Button2, Exit_Button}) button->installEventFilter(this);

  SetDraw3D();
  const QIcon icon = ProgramIcon();
  setWindowIcon(icon);
  Draw3D->setWindowIcon(icon);
  Renderer = std::make_unique<TRenderer>(Draw3D->ViewState(), Host, TSweepLimits{}, threads);
  Navigation = std::make_unique<TViewNavigation>(*this, *Draw3D);
  PictureExport = std::make_unique<TPictureExport>(*Draw3D, reporter, fileChooser);
  Menu = std::make_unique<TViewMenu>(*Draw3D, *PictureExport, reporter, fileChooser, formulaQuestion);
  Scenes = std::make_unique<TSceneMenu>(*this, *Menu, reporter, fileChooser);
  connect(Menu.get(), &TViewMenu::ExportRequested, this, [this] { Menu->Export(Texts()); });
  connect(Menu.get(), &TViewMenu::ExportSolidRequested, this, [this] { Menu->ExportSolid(Texts()); });
  connect(Menu.get(), &TViewMenu::DepthRequested, this, &TControl_Panel::HideDepth);
  connect(Menu.get(), &TViewMenu::DifferencesRequested, this, &TControl_Panel::ShowDifferences);
  AnimationPlayer = std::make_unique<TAnimationPlayer>(*this, *Menu, reporter);
  connect(Menu.get(), &TViewMenu::PlayRequested, AnimationPlayer.get(), &TAnimationPlayer::PlayOrStop);
  connect(Menu.get(), &TViewMenu::ExportAnimationRequested, AnimationPlayer.get(), &TAnimationPlayer::ExportAnimation);
}

TControl_Panel::~TControl_Panel() {
  // The fields outlive this object's members while QWidget deletes its
  // children, and a field that loses the focus then would call SetY2 on a
  // half-destroyed panel.
  for (const TFieldText edge : WindowEdges) Field(edge)->removeEventFilter(this);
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
}

QLineEdit* TControl_Panel::Field(TFieldText field) const {
  return Fields.at(IndexOf(PanelField(field)));
}

TPanelTexts TControl_Panel::Texts() const {
  TPanelTexts texts;
  for (const TPanelField& field : PanelFields) FieldText(texts, field.Text) = Text(field.Text);
  return texts;
}

std::string TControl_Panel::Text(TFieldText field) const { return Field(field)->text().toStdString(); }

bool TControl_Panel::SetText(TFieldText field, const std::string& text) {
  QLineEdit* edit = Field(field);
  const QString shown = QString::fromStdString(text);
  if (edit->text() == shown) return false;
  edit->setText(shown);
  // A long text, such as a distance after a few wheel notches, shows its
  // leading digits rather than its tail.
  edit->setCursorPosition(0);
  return true;
}

void TControl_Panel::ShowReadOut(TReadOut readOut, const std::string& text) {
  QLineEdit* shown = readOut == TReadOut::LayerTime ? EditTimeLayer
                     : readOut == TReadOut::SortTime ? EditTimeSort
                                                     : EditRatio;
  shown->setText(QString::fromStdString(text));
}

template <typename TCommand>
bool TControl_Panel::Completed(TCommand&& command) {
  // A click that was waiting behind Exit.
  if (ExitGiven) return false;
  Outcome = {};
  try {
    Outcome = command();
  } catch (const TProgramEnding&) {
    // Exit has already told the event loop to return; the run just ends.
    return false;
  }
  Host.RunEnded();
  return Outcome.Kind == TOutcomeKind::Completed;
}

bool TControl_Panel::Reported(const std::function<void()>& handler) {
  return Completed([&] { return ReportFailures(Host, handler); });
}

void TControl_Panel::Run(TRunMethod method) {
  // The scene as the run starts, the panel's texts and the menu's choices
  // of the edited surface in it.
  RunFrame(Menu->PrepareRun(Scenes->Scene(), method));
}

bool TControl_Panel::RunFrame(const TRunRequest& request) {
  bool completed = false;
  {
    const TRunCount running(RunsInProgress);
    completed = Completed([&] { return Renderer->Run(request).Outcome; });
    Menu->RunEnded(Renderer->LastRun());
  }
  // A drag or a wheel turn that arrived during the run is painted now.
  Navigation->RunEnded();
  return completed;
}

void TControl_Panel::HideLayers() {
  Run(TRunMethod::Layers);
}

void TControl_Panel::HideSort() {
  Run(TRunMethod::Sort);
}

void TControl_Panel::HideDepth() {
  Run(TRunMethod::Depth);
  if (Renderer->LastRun().Completed)
    Draw3D->ShowStatus(QStringLiteral("Depth: %1 ms").arg(QString::fromStdString(FormatMilliseconds(
        Renderer->LastRun().Seconds))));
}

void TControl_Panel::ShowDifferences() {
  // As the panel's buttons run them, each run showing its own failure,
  // which ends the comparison.
  std::vector<TImage> pictures;
  for (const TRunMethod method : {TRunMethod::Layers, TRunMethod::Sort, TRunMethod::Depth}) {
    Run(method);
    if (Ending() || !Renderer->LastRun().Completed) return;
    pictures.push_back(Draw3D->Picture());
  }
  const TPictureDifference difference = MarkDifferences(pictures[2], pictures[0], pictures[1]);
  Draw3D->ViewState().Image = difference.Marked;
  Draw3D->Image()->repaint();
  Draw3D->ShowStatus(QStringLiteral("Differing from Depth: Sort %1 pixels (magenta), Layers %2 (blue), both red")
                         .arg(difference.SortPixels)
                         .arg(difference.LayersPixels));
}

void TControl_Panel::Ratio() {
  Completed([this] { return Renderer->Ratio(); });
}

bool TControl_Panel::SetY2() {
  return Reported([this] {
    const std::string top = ::SetY2(Texts(), Draw3D->width(), Draw3D->height(), Draw3D->ViewState());
    Field(&TViewTexts::Y2)->setText(QString::fromStdString(top));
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
  const bool windowField = std::any_of(std::begin(WindowEdges), std::end(WindowEdges),
                                      [&](TFieldText edge) { return watched == Field(edge); });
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
