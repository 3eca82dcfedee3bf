// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of bringing the picture to the screen during a run, under the
// offscreen platform: the view window's image control repainted at once, as
// a run asks for it, against the plain way of showing the same 24-bit
// buffer (a QImage over it in its own format, converted on every paint).
// And one step of a drag in the view window, which must fit in a frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ControlPanel.h"
#include "app/ImageView.h"
#include "app/Reporter.h"
#include "bench/BenchScenes.h"
#include "graphics/PictureSize.h"

namespace {

// The picture of a default Sort run, as the view shows it afterwards.
TBenchProgram& PaintedProgram() {
  static TBenchProgram program;
  static const bool Painted = (program.Renderer.Run(program.Request(TRunMethod::Sort)), true);
  static_cast<void>(Painted);
  return program;
}

class TPlainImageWidget : public QWidget {
public:
  explicit TPlainImageWidget(const TImage& picture)
      : Image(picture.Bits(), picture.Width(), picture.Height(),
              static_cast<qsizetype>(picture.BytesPerLine()), QImage::Format_BGR888) {
    resize(picture.Width(), picture.Height());
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, Image);
  }

private:
  QImage Image;
};

void BM_RepaintImageView(benchmark::State& state) {
  TBenchProgram& program = PaintedProgram();
  TImageView view(program.View.Image, nullptr);
  view.resize(PictureSize, PictureSize);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) state.SkipWithError("the view was never exposed");
  for (auto _ : state) view.repaint();
}

void BM_RepaintPlainBgrImage(benchmark::State& state) {
  TBenchProgram& program = PaintedProgram();
  TPlainImageWidget widget(program.View.Image);
  widget.show();
  if (!QTest::qWaitForWindowExposed(&widget)) state.SkipWithError("the widget was never exposed");
  for (auto _ : state) widget.repaint();
}

// The painting of a default Sort run, which its nine repaints accompany.
void BM_DefaultSortPainting(benchmark::State& state) {
  TBenchProgram program;
  double paint = 0;
  for (auto _ : state) {
    program.Renderer.Run(program.Request(TRunMethod::Sort));
    paint += program.Renderer.LastRun().PaintSeconds;
  }
  state.counters["paint_ms"] = 1000 * paint / static_cast<double>(state.iterations());
  state.counters["repaints"] = static_cast<double>(program.Renderer.LastRun().Repaints);
}

class TKeptMessages final : public TReporter {
public:
  void ShowError(const std::string& message) override { Messages.push_back(message); }
  void ShowAbout(const std::string& /*text*/) override {}
  std::vector<std::string> Messages;
};

// One step of a drag: the mouse moves a pixel, the angle fields change and a
// Sort run paints the view with its repaints, all inside the delivery of the
// move, as in the program. Steps go back and forth between two neighbouring
// pixels, so that each one turns the view. The argument is the grid: 0 for
// the default surface (41 x 21 points), n for the torus part over n x n
// points. At 60 frames a second a step has 16.7 ms.
void BM_DragStep(benchmark::State& state) {
  TKeptMessages messages;
  TControl_Panel panel(messages);
  if (state.range(0) != 0) {
    const TPanelTexts grid = TorusPanel(static_cast<int>(state.range(0)));
    for (const TFieldText field : {&TSurfaceTexts::SegmR, &TSurfaceTexts::SegmS, &TSurfaceTexts::R2, &TSurfaceTexts::S2})
      panel.SetText(field, FieldText(grid, field));
  }
  panel.show();
  QWidget* image = panel.ViewWindow().Image();
  if (!QTest::qWaitForWindowExposed(&panel.ViewWindow())) state.SkipWithError("the view was never exposed");
  const QPoint press(250, 250);
  QTest::mousePress(image, Qt::LeftButton, {}, press);
  int x = press.x();
  for (auto _ : state) {
    x = x == press.x() ? press.x() + 1 : press.x();
    QTest::mouseMove(image, QPoint(x, press.y()));
  }
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(x, press.y()));
  if (!messages.Messages.empty()) state.SkipWithError(messages.Messages.front().c_str());
  state.counters["grid_points"] = static_cast<double>(panel.LastRun().GridPoints);
  state.counters["repaints"] = static_cast<double>(panel.LastRun().Repaints);
  state.counters["frame_ms"] = 1000.0 / 60.0;
}

BENCHMARK(BM_RepaintImageView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintPlainBgrImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefaultSortPainting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->Arg(0)->Arg(446)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
