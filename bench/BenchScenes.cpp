#include "bench/BenchScenes.h"

TPanelTexts TorusPanel(int points) {
  TPanelTexts panel;
  panel.SegmR = std::to_string(points - 1);
  panel.SegmS = std::to_string(points - 1);
  panel.R2 = "6.2800001";
  panel.S2 = "6.2800001";
  return panel;
}

TBenchProgram::TBenchProgram() { View.SetImageSize(500, 500); }
