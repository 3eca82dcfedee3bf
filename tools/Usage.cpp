// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/Usage.h"

#include <algorithm>

#include "base/NumberText.h"
#include "graphics/ColourKey.h"
#include "render/LevelLines.h"
#include "render/PanelFields.h"
#include "render/Renderer.h"
#include "render/SurfaceGrid.h"
#include "tools/RenderOptions.h"
#include "tools/WorkLimits.h"

namespace {

// One line of the usage: the option and its value in one column, what it
// does in the next, then the default.
std::string UsageLine(const std::string& option, const std::string& meaning, const std::string& fallback) {
  std::string line = "  " + option;
  // The option column is padded to width 19, always with at least two spaces after the option, so
  // an option of more than 17 characters pushes its meaning to the right instead of touching it; "
  // --scene FILE" is 14 characters and is padded with five spaces. MoreLine indents by the same 19
  // so that continuation lines align with the meaning.
  line.resize(std::max<std::size_t>(line.size() + 2, 19), ' ');
  line += meaning;
  // An empty fallback means the option has no default to show, and no brackets are written.
  if (!fallback.empty()) {
    // The default goes at column 46, or two spaces after a longer meaning: for --method the
    // meaning "layers, sort, depth, both, all or none" is 38 characters and ends at 57, so
    // "[sort]" starts at 59.
    line.resize(std::max<std::size_t>(line.size() + 2, 46), ' ');
    line += "[" + fallback + "]";
  }
  // Every line, continuation lines included, ends in its own newline, so the pieces of the usage
  // can simply be joined.
  return line + "\n";
}

// A line that goes on with the option above it.
std::string MoreLine(const std::string& text) { return std::string(19, ' ') + text + "\n"; }

// What the value of a field's option is called in the usage.
std::string FieldValueKind(const TPanelField& field) {
  // Any kind other than Formula is shown as NUMBER.
  return field.Kind == TFieldKind::Formula ? "FORMULA" : "NUMBER";
}

// The usage lines of the options that set a panel field of one group. Their
// defaults are the panel's own.
std::string FieldOptionLines(TFieldGroup group) {
  std::string lines;
  // Fields are listed in the order of the PanelFields table, and only those of the asked group, so
  // each field appears once under its heading.
  for (const TPanelField& field : PanelFields) {
    if (field.Group() != group) continue;
    // The value name is joined in brackets of its own so that a std::string is added to the
    // option; a field of formula kind shows as "OPTION FORMULA". Its help and default come
    // straight from the field's entry.
    lines += UsageLine(field.Option + (" " + FieldValueKind(field)), field.Help, field.Default);
  }
  return lines;
}

// The range of a number option, in the words of its refusal.
std::string RangeLine(const std::string& value, const std::string& option) {
  // The range text comes from OptionRange, the same words the option's refusal uses, so the usage
  // and the error message cannot disagree; RangeLine("T", "--thickness") gives an indented "(T "
  // followed by that text and ")".
  return MoreLine("(" + value + " " + OptionRange(option) + ")");
}

}  // namespace

// The text is built on each call, with the field options, the key height, the level and mesh
// limits, the default visit limit and the frame rate taken from their definitions, so it follows
// any change to them without editing this text.
std::string Usage() {
  // The opening literals are adjacent and joined at compile time into one literal; the first + has
  // FieldOptionLines' std::string on its right, which makes the whole chain std::string
  // concatenation. Inserting a + between two bare literals earlier in the chain would not compile.
  // The exit statuses listed at the end restate those RunRenderTool returns: 0, 1, 2 and 130.
  return "Usage: vantora-render [OPTION VALUE]... [--stats] [--out FILE] [--mesh FILE]\n"
         "\n"
         "Paints a parametric surface with its hidden parts covered, by the Layers or\n"
         "the Sort method, exactly as the desktop program's view window shows it,\n"
         "or by a depth buffer (Depth) to see where the painters go wrong.\n"
         "\n"
         "Surface and grid (defaults in brackets, read as the panel reads its fields):\n" +
         FieldOptionLines(TFieldGroup::Surface) + "View:\n" + FieldOptionLines(TFieldGroup::View) + "Scene:\n" +
         UsageLine("--scene FILE", "paint the view and the surfaces of a scene file", "") +
         MoreLine("(TOML, a table [view] and a table [[surface]] for") +
         MoreLine("each surface of the options above without their") +
         MoreLine("dashes, and its colour formula, \"colour\"); the") +
         MoreLine("options beside it change its fields, a surface's") +
         MoreLine("only in a scene of one surface") +
         UsageLine("--save-scene FILE", "write the scene the run painted to FILE.toml once the", "") +
         MoreLine("run is done, to paint it again with --scene") + "Run:\n" +
         UsageLine("--method NAME", "layers, sort, depth, both, all or none", "sort") +
         MoreLine("depth: the cells of Sort with a depth buffer, each") +
         MoreLine("pixel the nearest surface, right where surfaces cut;") +
         MoreLine("both: Layers, then Sort, then the ratio, as the") +
         MoreLine("panel's three buttons; --out gets the Sort picture;") +
         MoreLine("all: Layers, Sort and Depth, their ratios and the") +
         MoreLine("pixels where each painter differs from Depth; --out") +
         MoreLine("gets the Depth picture (all: PNG only);") +
         MoreLine("none: nothing painted, the mesh alone (the default") +
         MoreLine("with --mesh and no --out or --frames)") +
         UsageLine("--style NAME", "filled or lines", "filled") +
         MoreLine("lines: the cells' edges in black, the parts the") +
         MoreLine("surface hides removed, by a method of its own") +
         UsageLine("--out FILE", "write the 500 x 500 picture: FILE.png as a PNG", "") +
         MoreLine("picture, FILE.svg and FILE.pdf with the painted") +
         MoreLine("triangles and lines as vector paths, FILE.gif as an") +
         MoreLine("animation of the frames (with --frames); a run that") +
         MoreLine("fails writes no file, and a failed write leaves the") +
         MoreLine("old file as it was") +
         UsageLine("--diff FILE.png", "with --method all: write the Depth picture with the", "") +
         MoreLine("pixels where a painter differs marked: magenta where") +
         MoreLine("Sort differs, blue where Layers does, red where both") +
         UsageLine("--partial", "with --out: write the picture of a run that fails", "") +
         MoreLine("as far as it was painted (the exit status stays 1)") +
         UsageLine("--colour FORMULA", "colour by a formula of r and s, its range on the grid", "") +
         MoreLine("spread over a colour map from dark blue to yellow,") +
         MoreLine("the back side darker; both methods alike") +
         UsageLine("--colour-key", "add a key below the picture: the colour map and the", "") +
         MoreLine("values of its ends (the picture grows by " + std::to_string(ColourKeyHeight) + " rows;") +
         MoreLine("needs a colour formula)") +
         UsageLine("--levels FORMULA", "draw the level lines of a formula of r and s on the", "") +
         MoreLine("surface, their hidden parts removed, in both styles,") +
         MoreLine("with --count or --at") +
         UsageLine("--count N", "N levels evenly inside the formula's least and", "") +
         MoreLine("greatest value at the grid points (the two ends") +
         MoreLine("themselves left out); N from 1 to " + std::to_string(MaxLevels)) +
         UsageLine("--at V1,V2,...", "the levels themselves, 1 to " + std::to_string(MaxLevels) + " numbers", "") +
         UsageLine("--light", "shade each facet by a light over the viewer's left", "") +
         MoreLine("shoulder, with an ambient share; both methods alike") +
         UsageLine("--mesh FILE", "write the grid as a triangle mesh; the format by", "") +
         MoreLine("the extension: .obj (with (r, s) as texture") +
         MoreLine("coordinates), .stl (binary) or .ply; at most") +
         MoreLine(GroupedInteger(MeshPointLimit) + " grid points, checked before painting") +
         UsageLine("--thickness T", "with --mesh: a solid T thick around the surface", "") +
         RangeLine("T", "--thickness") +
         UsageLine("--frames N", "a turntable: N pictures FILE-0001.png .. FILE-000N.png", "") +
         MoreLine("of --out FILE.png (.svg, .pdf alike), or one animated") +
         MoreLine("FILE.gif of them all; the horizontal angle turned from") +
         MoreLine("frame to frame and kept within (0, 360]; a frame that") +
         MoreLine("fails is not written and ends the turntable; with") +
         MoreLine("--stats one JSON line a frame, with its frame and") +
         MoreLine("angle (and T); N " + OptionRange("--frames")) +
         UsageLine("--alfa-step D", "with --frames: degrees turned per frame", "360/N") +
         MoreLine("(without it, --t keeps the angle)") + RangeLine("D", "--alfa-step") +
         UsageLine("--t FROM:TO", "with --frames: the formula letter T moved evenly", "0") +
         MoreLine("from FROM in the first frame to TO in the last") +
         MoreLine("(N at least 2; FROM and TO two different numbers") +
         MoreLine(OptionRange("--t") + ")") +
         UsageLine("--fps F", "with --out FILE.gif: frames shown per second",
                   std::to_string(DefaultFramesPerSecond)) +
         MoreLine("(one palette for all frames, the first frame's colours") +
         MoreLine("exact; the animation loops for ever)") + RangeLine("F", "--fps") +
         UsageLine("--stats", "print one JSON line: method, grid points of one walk,", "") +
         MoreLine("walks, cells painted, slabs, repaints, depth range, time") +
         MoreLine("(and the levels drawn, with --levels; without --stats") +
         MoreLine("a line \"Levels: ...\" lists them)") +
         UsageLine("--max-visits N", "grid point visits a Layers run may take",
                   FormatGeneral(TSweepLimits{}.MaxVisits, 3)) +
         MoreLine("(a minute or two of the cheapest formulas); a sweep") +
         MoreLine("counted beyond it is refused before anything is painted") +
         RangeLine("N", "--max-visits") +
         UsageLine("--threads N", "threads the runs use; 1 runs on one thread alone", "all cores") +
         MoreLine("(the pictures, messages and figures are the same)") +
         UsageLine("--quiet", "show no progress line (on a terminal, runs over a second", "") +
         MoreLine("show one on standard error)") + UsageLine("--help", "show this text", "") +
         UsageLine("--version", "show the version", "") +
         "\n"
         "Exit status:\n"
         "  0    done\n"
         "  1    the run ended on a message or a floating-point fault, printed on\n"
         "       standard error (a formula's message with the formula on the next\n"
         "       line), or was refused before it began, its grid beyond a limit:\n"
         "       no file was written (but the picture with --partial); or a\n"
         "       picture, mesh, standard output or standard error could not be\n"
         "       written\n"
         "  2    bad options, or a scene file that cannot be read (its message\n"
         "       names the file, the line and the key): nothing was painted or\n"
         "       written\n"
         "  130  interrupted (Ctrl+C): the run stopped and nothing was written\n";
}
