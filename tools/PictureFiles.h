// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The picture files vantora-render writes: their format is named by the
// extension of --out, and a turntable writes one file a frame beside it.

// The extension of a picture file the tool writes, in lower case: ".png",
// ".svg" or ".pdf" (in any case in `path`); empty for any other name.
std::string PictureExtension(const std::string& path);

// Whether `path` names an animated GIF (.gif in any case), which takes all
// the frames of a run in one file.
bool IsAnimationFile(const std::string& path);

// The picture file of a turntable's frame: name-0001.png for name.png, and
// likewise for .svg and .pdf. `outFile` has one of the three extensions.
std::string FrameFile(const std::string& outFile, int frame);

// Why the animation `outFile` cannot go where it would: it exists and is
// no regular file. Empty when it can go there.
std::string AnimationPathProblem(const std::string& outFile);

// Why the frames of `outFile` cannot go where they would, told before any
// is painted: their folder exists and is no folder, or a frame's path
// exists and is no regular file (a folder, a device such as /dev/null). A
// missing file or folder is no problem here: writing it says what is wrong.
// Empty when they can go there.
std::string FramePathProblem(const std::string& outFile, int frames);
