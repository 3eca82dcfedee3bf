// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "render/Host.h"

// A host without windows: the read-outs are remembered, error boxes are collected instead of shown and a repaint only
// counts. Tests, benchmarks and the command-line renderer run on it.
class THeadlessHost : public THost {
public:
  std::vector<std::string> Errors;
  std::string LayerTime = "0";
  std::string SortTime = "0";
  std::string DepthTime = "0";
  std::string RatioText = "0";
  int Repaints = 0;
  int MessageRounds = 0;
  bool ViewShown = false;

  void ProcessMessages() override { ++MessageRounds; }
  void ShowView() override { ViewShown = true; }
  void RepaintImage() override { ++Repaints; }
  void ShowError(const std::string& message) override { Errors.push_back(message); }
  void ShowLayerTime(const std::string& text) override { LayerTime = text; }
  void ShowSortTime(const std::string& text) override { SortTime = text; }
  void ShowRatio(const std::string& text) override { RatioText = text; }
  void ShowDepthTime(const std::string& text) override { DepthTime = text; }
};
