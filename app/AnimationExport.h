// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "app/ViewExport.h"
#include "graphics/ShareProgress.h"
#include "render/FrameMotion.h"
#include "render/RunRequest.h"

// The frames an animation shows per second.
inline constexpr int AnimationFramesPerSecond = 25;

// Paints the frames of `motion` from `first`, the request of the scene as
// given, each as a run on a view of its own (the window, its read-outs and
// times stay as they are), and writes them as one animated GIF, whole or not
// at all: a frame that fails, as it fails in the view, writes nothing and
// its message is the result's text. `progress` hears the share of the
// frames painted and cancels by returning false: nothing is written then.
TExportResult ExportAnimation(const TRunRequest& first, const TFrameMotion& motion, int width, int height,
                              const std::string& path, const TShareProgress& progress = {});
