// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/RenderTool.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <utility>

#include "base/EscapedText.h"
#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "graphics/ColourKey.h"
#include "graphics/Draw3D.h"
#include "graphics/MeshCheck.h"
#include "graphics/PictureDifference.h"
#include "graphics/PictureSize.h"
#include "expr/Compile.h"
#include "render/FrameMotion.h"
#include "render/HeadlessHost.h"
#include "render/LevelLines.h"
#include "render/ProgramAbout.h"
#include "render/Renderer.h"
#include "render/SceneError.h"
#include "render/SceneFile.h"
#include "render/SurfaceMesh.h"
#include "io/GifFile.h"
#include "io/MeshFiles.h"
#include "io/PngFile.h"
#include "io/VectorFormat.h"
#include "io/WholeFile.h"
#include "tools/PictureFiles.h"
#include "tools/ProgressMeter.h"
#include "tools/RenderOptions.h"
#include "tools/SceneOption.h"
#include "tools/Usage.h"
#include "tools/VectorWriter.h"
#include "tools/WorkLimits.h"

namespace {

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  return FormatGeneral(value, 17);
}

// One run's statistics as a JSON object. Every number is made by
// std::to_string or FormatGeneral, never by a stream, whose locale could
// group digits. A run that did not complete has no times.
std::string StatsJson(const std::string& method, const TRunStats& stats, bool levelsAsked) {
  const bool hasDepths = method == "layers" && stats.Walks > 0;
  const auto time = [&stats](double seconds) { return stats.Completed ? JsonNumber(seconds * 1000.0) : "null"; };
  std::string json = "{\"method\":\"" + method + "\",\"completed\":" + (stats.Completed ? "true" : "false") +
                     ",\"grid_points\":" + std::to_string(stats.GridPoints) +
                     ",\"walks\":" + std::to_string(stats.Walks) +
                     ",\"cells_painted\":" + std::to_string(stats.CellsPainted) +
                     ",\"slabs\":" + std::to_string(stats.Slabs) + ",\"repaints\":" + std::to_string(stats.Repaints) +
                     ",\"depth_min\":" + (hasDepths ? JsonNumber(stats.DepthMin) : "null") +
                     ",\"depth_max\":" + (hasDepths ? JsonNumber(stats.DepthMax) : "null") +
                     ",\"time_ms\":" + time(stats.Seconds);
  if (method == "sort") {
    json += ",\"fill_ms\":" + time(stats.FillSeconds) + ",\"sort_ms\":" + time(stats.SortSeconds) +
            ",\"paint_ms\":" + time(stats.PaintSeconds);
  }
  if (method == "depth") {
    json += ",\"fill_ms\":" + time(stats.FillSeconds) + ",\"paint_ms\":" + time(stats.PaintSeconds) +
            ",\"pixels_tested\":" + std::to_string(stats.PixelsTested) +
            ",\"pixels_written\":" + std::to_string(stats.PixelsWritten);
  }
  const auto colour = [](const std::optional<double>& value) { return value ? JsonNumber(*value) : "null"; };
  json += ",\"colour_min\":" + colour(stats.ColourMin) + ",\"colour_max\":" + colour(stats.ColourMax);
  // The levels only for a run asked for them: null where it ended before
  // it drew them.
  if (levelsAsked) {
    if (!stats.Levels) return json + ",\"levels\":null}";
    json += ",\"levels\":[";
    for (std::size_t i = 0; i < stats.Levels->size(); ++i) json += (i > 0 ? "," : "") + JsonNumber((*stats.Levels)[i]);
    json += "]";
  }
  return json + "}";
}

// Every line the tool writes on standard error goes through here: the
// user's own input (option values, formulas, file names) is echoed in it,
// and must not reach the terminal as control characters.
void PrintError(std::ostream& err, const std::string& line) { err << EscapedText(line) << '\n'; }

// A failure as the program shows it; a formula's message is followed by the
// formula it came from.
void PrintFailure(std::ostream& err, const TRunOutcome& outcome) {
  if (outcome.Kind == TOutcomeKind::Completed) return;
  PrintError(err, outcome.Text);
  if (!outcome.Formula.empty()) PrintError(err, "in " + outcome.Formula);
}

// Standard output has reached its file once it is flushed; a failure there
// (a full disk, a closed stream) is reported with the system's reason, which
// errno holds from the failed write on.
bool OutputWritten(std::ostream& out, std::ostream& err) {
  out.flush();
  if (out) return true;
  const int error = errno;
  PrintError(err, std::string("vantora-render: cannot write standard output") +
                      (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
  return false;
}

// A failed write on standard error cannot be reported, only shown in the
// exit code.
int ExitCode(int code, const std::ostream& err) { return code == 0 && !err.good() ? 1 : code; }

// The headless host of the tool: it shows the progress of long runs on a
// terminal, and stops a run at its next repaint once the user interrupts it.
class TToolHost : public THeadlessHost {
public:
  TToolHost(TProgressMeter* meter, const volatile std::sig_atomic_t* interrupt)
      : Meter(meter), Interrupt(interrupt) {}

  void ShowProgress(double fraction) override {
    if (Meter != nullptr) Meter->Show(Done + Share * fraction);
  }
  bool StopRequested() override { return Interrupt != nullptr && *Interrupt != 0; }
  // The runs from now on are a `share` of the work the meter shows, of
  // which `done` is done: a frame of an animation, whose progress is the
  // whole animation's.
  void SetShare(double done, double share) {
    Done = done;
    Share = share;
  }

private:
  TProgressMeter* Meter;
  const volatile std::sig_atomic_t* Interrupt;
  double Done = 0.0;
  double Share = 1.0;
};

// Evaluates the grid once more, as a run prepares it, and writes its mesh.
// What the mesh is (closed or open, ...) and its holes where a formula
// fails are told on `err`.
bool WriteMesh(TRenderer& renderer, const TRunRequest& request, const TRenderOptions& options, std::ostream& err) {
  TSurfaceGrid grid;
  const TRunOutcome outcome = renderer.EvaluateGrid(request, grid);
  if (outcome.Kind != TOutcomeKind::Completed) {
    PrintFailure(err, outcome);
    PrintError(err, "vantora-render: " + options.MeshFile + " not written");
    return false;
  }
  const TMeshOutcome built = SurfaceMesh(grid, options.Thickness);
  const TMeshFormat format = MeshFormatOf(options.MeshFile);
  if (const std::string problem = built.Problem != TMeshProblem::None ? MeshProblemText(built.Problem)
                                                                      : MeshRangeProblem(built.Mesh, format);
      !problem.empty()) {
    PrintError(err, "vantora-render: " + options.MeshFile + " not written: " + problem);
    return false;
  }
  if (const std::string problem = WriteWholeFile(options.MeshFile, MeshBytes(built.Mesh, format)); !problem.empty()) {
    PrintError(err, "vantora-render: " + problem);
    return false;
  }
  PrintError(err, "vantora-render: " + options.MeshFile + ": " + MeshCheckText(CheckMesh(built.Mesh)));
  if (grid.FailedPoints > 0)
    PrintError(err, "vantora-render: " + options.MeshFile + " " + HolesText(grid));
  return true;
}

// One program's view, host, renderer and progress meter, as the runs share
// them, the writer of its vector files (none for a PNG file), and the
// texts its runs read, whose angle a turntable turns.
struct TPicture {
  TDraw3D& View;
  TToolHost& Host;
  TRenderer& Renderer;
  TProgressMeter& Meter;
  const TVectorWriter* VectorWriter;
  TPanelTexts Texts;
  // The value of the formula letter T, which an animation moves.
  double VarT = 0.0;
  // An animation's meter shows the progress of all its frames, not the
  // runs' own.
  bool AnimationProgress = false;

  TRunRequest Request(TRunMethod method, const TRenderOptions& options) const {
    return {OptionsScene(options, Texts), method, options.Light, options.Levels, VarT};
  }
};

struct TPaintResult {
  bool Failed = false;  // a run ended on a message or a fault
  int ExitNow = 0;      // not 0: the tool ends at once with this code
};

// The levels as the read-out lists them: "-1.2, 0, 1.2".
std::string LevelsText(const std::vector<double>& levels) {
  std::string text;
  for (const double level : levels) text += (text.empty() ? "" : ", ") + FormatGeneral(level, 6);
  return text.empty() ? "none" : text;
}

TPaintResult WritePicture(TPicture& picture, const std::string& outFile, const TPaintResult& result,
                          std::ostream& err);

// Runs the chosen methods as the panel's buttons would, prints the read-outs
// or, with --stats, one JSON line, whose object begins with `members` (a
// turntable's frame), and the runs' failures, and then writes the picture to
// `outFile` (none if empty): only when the runs completed, or with
// --partial as far as they painted.
TPaintResult PaintPicture(TPicture& picture, const TRenderOptions& options, const std::string& outFile,
                          const std::string& members, std::ostream& out, std::ostream& err) {
  // Each method's outcome and statistics, in the order the panel's buttons
  // would run them.
  std::vector<std::pair<std::string, TRunOutcome>> runs;
  std::vector<TRunStats> runStats;
  // With all three, each one's picture, to mark where they differ.
  const bool all = options.Method == "all";
  std::vector<TImage> pictures;
  const auto run = [&](const std::string& method, const std::string& label, TRunMethod runMethod) {
    if (!picture.AnimationProgress) picture.Meter.Start(label);
    runs.emplace_back(method, picture.Renderer.Run(picture.Request(runMethod, options)).Outcome);
    picture.Meter.Clear();
    runStats.push_back(picture.Renderer.LastRun());
    if (all) pictures.push_back(picture.View.Image);
    return runs.back().second.Kind != TOutcomeKind::Stopped;
  };
  const auto asked = [&options](std::initializer_list<const char*> methods) {
    return std::find(methods.begin(), methods.end(), options.Method) != methods.end();
  };
  const bool levelsAsked = options.Levels.has_value();
  bool going = true;
  if (asked({"layers", "both", "all"})) going = run("layers", "Layers", TRunMethod::Layers);
  if (going && asked({"sort", "both", "all"})) going = run("sort", "Sort", TRunMethod::Sort);
  if (going && asked({"depth", "all"})) going = run("depth", "Depth", TRunMethod::Depth);
  if (asked({"lines"})) going = run("lines", "Lines", TRunMethod::Lines);
  // A user who interrupts wants nothing more: no read-outs, no picture, the
  // old file as it was.
  if (!going || picture.Host.StopRequested()) {
    PrintError(err, "vantora-render: interrupted, nothing was written");
    return {false, 130};
  }
  const bool both = asked({"both", "all"});
  if (both) picture.Renderer.Ratio();

  TPaintResult result;
  for (const auto& [method, outcome] : runs) result.Failed = result.Failed || outcome.Kind != TOutcomeKind::Completed;
  const auto completed = [&runs](std::size_t i) { return runs[i].second.Kind == TOutcomeKind::Completed; };
  // Depth against each painter: its time, and where their pictures differ.
  const auto depthRatio = [&runStats](std::size_t painter) {
    return FormatRatio(runStats[painter].Seconds, runStats[2].Seconds);
  };
  std::optional<TPictureDifference> difference;
  if (all && !result.Failed) difference = MarkDifferences(pictures[2], pictures[0], pictures[1]);
  // A refused or failed run has no time, and without both times no ratio.
  if (options.Stats) {
    if (both) {
      out << "{" << members;
      for (std::size_t i = 0; i < runs.size(); ++i)
        out << (i > 0 ? "," : "") << "\"" << runs[i].first
            << "\":" << StatsJson(runs[i].first, runStats[i], levelsAsked);
      out << ",\"ratio\":" << (result.Failed ? std::string("null") : "\"" + picture.Host.RatioText + "\"");
      if (all) {
        const auto ratio = [&](std::size_t painter) {
          return result.Failed ? std::string("null") : "\"" + depthRatio(painter) + "\"";
        };
        out << ",\"ratio_layers_depth\":" << ratio(0) << ",\"ratio_sort_depth\":" << ratio(1)
            << ",\"differing_pixels\":"
            << (difference ? "{\"layers\":" + std::to_string(difference->LayersPixels) +
                                 ",\"sort\":" + std::to_string(difference->SortPixels) + "}"
                           : std::string("null"));
      }
      out << "}\n";
    } else {
      out << "{" << members << StatsJson(options.Method, runStats.front(), levelsAsked).substr(1) << '\n';
    }
  } else if (both) {
    if (completed(0)) out << "Layers: " << picture.Host.LayerTime << " ms\n";
    if (completed(1)) out << "Sort: " << picture.Host.SortTime << " ms\n";
    if (all && completed(2)) out << "Depth: " << picture.Host.DepthTime << " ms\n";
    if (!result.Failed) out << "Ratio: " << picture.Host.RatioText << '\n';
    if (difference) {
      out << "Layers/Depth: " << depthRatio(0) << "\nSort/Depth: " << depthRatio(1) << '\n';
      out << "Differing pixels: Layers " << difference->LayersPixels << ", Sort " << difference->SortPixels << '\n';
    }
  }
  // The levels are the last run's, which gives the picture.
  if (!options.Stats && levelsAsked && runStats.back().Levels) out << "Levels: " << LevelsText(*runStats.back().Levels) << '\n';
  for (const auto& [method, outcome] : runs) PrintFailure(err, outcome);
  // The figures and the messages come before any trouble with the file.
  if (!OutputWritten(out, err)) return {result.Failed, 1};

  // The marked differences need all three pictures; a failed run leaves
  // the old file as it was.
  std::string problem;
  if (!options.DiffFile.empty()) {
    if (!difference) {
      PrintError(err, "vantora-render: " + options.DiffFile + " not written");
    } else if (!WritePngFile(difference->Marked, options.DiffFile, problem)) {
      PrintError(err, "vantora-render: " + problem);
      return {result.Failed, 1};
    }
  }

  // A failed run leaves the old picture as it was: half a picture, or the
  // blank page of a formula that did not compile, is no replacement for it.
  if (outFile.empty() || (result.Failed && !options.Partial)) return result;
  // The key goes below the picture of the last run, which made the range;
  // the next frame paints a picture of the usual size again.
  const TRunStats& last = runStats.back();
  const bool keyed = options.ColourKey && last.ColourMin && last.ColourMax;
  if (keyed) AddColourKey(picture.View, *last.ColourMin, *last.ColourMax);
  const TPaintResult written = WritePicture(picture, outFile, result, err);
  if (keyed) picture.View.SetImageSize(PictureSize, PictureSize);
  return written;
}

// Writes the view's picture to `outFile`: a PNG file, or the record as a
// vector file.
TPaintResult WritePicture(TPicture& picture, const std::string& outFile, const TPaintResult& result,
                          std::ostream& err) {
  std::string problem;
  if (picture.View.Record == nullptr) {
    if (!WritePngFile(picture.View.Image, outFile, problem)) {
      PrintError(err, "vantora-render: " + problem);
      return {result.Failed, 1};
    }
    return result;
  }
  // A vector file of a large picture takes seconds: it shows its progress
  // as the runs do, and an interrupt stops it as it stops them.
  picture.Meter.Start(VectorFormatOf(outFile) == TVectorFormat::Pdf ? "PDF" : "SVG");
  const TVectorOutcome outcome =
      picture.VectorWriter->Write(*picture.View.Record, outFile, problem, [&picture](double share) {
        picture.Host.ShowProgress(share);
        return !picture.Host.StopRequested();
      }, picture.Renderer.SideBySide());
  picture.Meter.Clear();
  if (outcome == TVectorOutcome::Cancelled) {
    PrintError(err, "vantora-render: interrupted, nothing was written");
    return {result.Failed, 130};
  }
  if (outcome == TVectorOutcome::Failed) {
    PrintError(err, "vantora-render: " + problem);
    return {result.Failed, 1};
  }
  return result;
}

// What became of the picture of a failed run.
std::string FailedPictureText(const std::string& outFile, bool partial) {
  return outFile + (partial ? " written as far as it was painted" : " not written");
}

// What became of a turntable whose frame `frame` of `frames` failed: "frame
// 3 of 36 failed; frames 1 to 2 were written"; an animation is not written.
std::string FailedFrameText(int frame, int frames, const std::string& outFile, bool partial) {
  std::string text = "frame " + std::to_string(frame) + " of " + std::to_string(frames) + " failed";
  if (outFile.empty()) return text;
  if (IsAnimationFile(outFile)) return text + "; " + outFile + " not written";
  const int written = partial ? frame : frame - 1;
  if (written == 0) return text + "; no frame was written";
  text += written == 1 ? "; frame 1 was written" : "; frames 1 to " + std::to_string(written) + " were written";
  return partial ? text + ", the last as far as it was painted" : text;
}

// The frames of a turntable, of the letter T's motion or of both: each the
// picture of a single run at its angle and its T, written to a file of its
// own (FrameFile) or, for a .gif, into one animation that is written once
// every frame is painted. The first frame that fails ends the frames.
TPaintResult PaintFrames(TPicture& picture, const TRenderOptions& options, std::ostream& out, std::ostream& err) {
  // The horizontal angle turned frame by frame from the given one, kept
  // within (0, 360] and past the quarter turns as a drag keeps it: by
  // default one full turn, but T's motion alone keeps the angle as given.
  // An angle that is no number fails the first frame's run.
  double first = 0.0;
  const bool readable = ReadNumber(options.Texts.View.Alfa, first);
  const bool turning = options.HasAlfaStep || !options.HasT;
  const double step = options.HasAlfaStep ? options.AlfaStep : 360.0 / options.Frames;
  const bool animated = IsAnimationFile(options.OutFile);
  TGifAnimation animation(options.FramesPerSecond);
  // Frames of a tenth of a second each add up to a long animation: its
  // meter shows them all as one piece of work.
  picture.AnimationProgress = animated;
  if (animated) picture.Meter.Start("GIF");
  std::string problem;
  for (int frame = 1; frame <= options.Frames; ++frame) {
    double alfa = first;
    if (turning) {
      alfa = FrameAlfa(first, step, frame - 1);
      if (readable) picture.Texts.View.Alfa = ShortestText(alfa);
    }
    std::string members =
        "\"frame\":" + std::to_string(frame) + ",\"alfa\":" + (readable ? JsonNumber(alfa) : "null") + ",";
    if (options.HasT) {
      picture.VarT = FrameT(options, frame - 1);
      members += "\"t\":" + ShortestText(picture.VarT) + ",";
    }
    if (animated) picture.Host.SetShare(static_cast<double>(frame - 1) / options.Frames, 1.0 / options.Frames);
    const std::string frameFile =
        options.OutFile.empty() || animated ? std::string() : FrameFile(options.OutFile, frame);
    const TPaintResult result = PaintPicture(picture, options, frameFile, members, out, err);
    if (result.ExitNow != 0) {
      picture.Meter.Clear();
      return result;
    }
    if (result.Failed) {
      picture.Meter.Clear();
      PrintError(err, "vantora-render: " + FailedFrameText(frame, options.Frames, options.OutFile, options.Partial));
      return result;
    }
    if (animated && !animation.Add(picture.View.Image, problem)) {
      picture.Meter.Clear();
      PrintError(err, "vantora-render: " + options.OutFile + " not written: " + problem);
      return {false, 1};
    }
  }
  picture.Meter.Clear();
  if (!animated) return {};
  std::string bytes;
  if (!animation.Finish(bytes, problem)) {
    PrintError(err, "vantora-render: " + options.OutFile + " not written: " + problem);
    return {false, 1};
  }
  if (problem = WriteWholeFile(options.OutFile, bytes); !problem.empty()) {
    PrintError(err, "vantora-render: " + problem);
    return {false, 1};
  }
  return {};
}

// Prints the statistics of the grid's evaluation for a mesh alone, as one
// JSON line of the method none; false when standard output fails.
bool PrintMeshStats(const TRenderer& renderer, std::ostream& out, std::ostream& err) {
  out << StatsJson("none", renderer.LastRun(), false) << '\n';
  return OutputWritten(out, err);
}

// Saves the scene, as TOML made before the run, once the run and the files
// before it are `done`; says that it is not written otherwise. False when
// it is not written.
bool SaveScene(const TRenderOptions& options, const std::string& toml, bool done, std::ostream& err) {
  if (options.SaveSceneFile.empty()) return done;
  if (!done) {
    PrintError(err, "vantora-render: " + options.SaveSceneFile + " not written");
    return false;
  }
  if (const std::string problem = WriteWholeFile(options.SaveSceneFile, toml); !problem.empty()) {
    PrintError(err, "vantora-render: " + problem);
    return false;
  }
  return true;
}

// Whether the level formula compiles: its message and the formula where it
// does not.
TRunOutcome LevelFormulaOutcome(const std::string& formula) {
  TPostfix code;
  TMessage message = TMessage::None;
  try {
    message = CompileExpression(formula, code);
  } catch (const TFloatingPointFault& fault) {
    return {TOutcomeKind::Fault, fault.what(), FormulaLine(LevelsLabel, formula)};
  }
  if (message == TMessage::None) return {};
  return {TOutcomeKind::Message, MessageText(message), FormulaLine(LevelsLabel, formula)};
}

// The work the options ask for, as the limits weigh it.
TWorkAsked WorkOf(const TRenderOptions& options) {
  // Depth stores the cells as Sort does.
  const std::string& method = options.Method;
  return {method == "layers" || method == "both" || method == "all",
          method == "sort" || method == "depth" || method == "both" || method == "all", !options.MeshFile.empty()};
}

}  // namespace

int RunRenderTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const TToolContext& context) {
  TRenderOptions options;
  errno = 0;
  std::string problem = ParseOptions(arguments, options);
  if (problem.empty() && !options.Help && !options.Version && options.Frames > 0 && !options.OutFile.empty())
    problem = IsAnimationFile(options.OutFile) ? AnimationPathProblem(options.OutFile)
                                               : FramePathProblem(options.OutFile, options.Frames);
  if (!problem.empty()) {
    PrintError(err, "vantora-render: " + problem);
    err << '\n' << Usage();
    return ExitCode(2, err);
  }
  if (options.Help || options.Version) {
    out << (options.Help ? Usage() : VersionText("vantora-render"));
    return ExitCode(OutputWritten(out, err) ? 0 : 1, err);
  }
  // A level formula that cannot compile is a bad option, told as a run
  // tells a formula's message.
  if (options.Levels) {
    if (const TRunOutcome compiled = LevelFormulaOutcome(options.Levels->Formula);
        compiled.Kind != TOutcomeKind::Completed) {
      PrintFailure(err, compiled);
      return ExitCode(2, err);
    }
  }
  // A scene file is read, and the scene to save made, before any work: a
  // bad file is no reason to paint for minutes.
  std::string sceneToml;
  try {
    TakeSceneFile(options);
    if (!options.SaveSceneFile.empty()) sceneToml = SceneToml(OptionsScene(options, options.Texts), options.SaveSceneFile);
  } catch (const TSceneError& error) {
    PrintError(err, std::string("vantora-render: ") + error.what());
    return ExitCode(2, err);
  }
  // The key shows the colour formula's range; a scene file may give the
  // formula.
  if (options.ColourKey && !options.Colour) {
    PrintError(err, "vantora-render: --colour-key needs a colour formula (--colour, or a scene file's)");
    return ExitCode(2, err);
  }

  TSweepLimits limits;
  limits.MaxVisits = options.MaxVisits;
  // Every limit the grid can be weighed against is weighed before any
  // work: a mesh too large for its limit is no reason to paint for minutes.
  if (const std::string refusal = WorkLimitProblem(OptionsScene(options, options.Texts), WorkOf(options), limits); !refusal.empty()) {
    PrintError(err, "vantora-render: " + refusal);
    return ExitCode(1, err);
  }

  // The writer of a vector file is loaded before any work: a run of
  // minutes is no use when its picture cannot be written.
  std::optional<TVectorWriter> vectorWriter;
  if (VectorFormatOf(options.OutFile) != TVectorFormat::None) {
    vectorWriter.emplace(context.VectorWriter);
    if (!vectorWriter->Problem().empty()) {
      PrintError(err, "vantora-render: " + vectorWriter->Problem());
      return ExitCode(1, err);
    }
  }

  TDraw3D view;
  view.SetImageSize(PictureSize, PictureSize);
  // A vector file gets what the runs paint, primitive by primitive; until a
  // run clears the picture, the record is a blank page.
  TPaintRecord record;
  record.Clear(PictureSize, PictureSize, BackgroundColour);
  if (vectorWriter) view.Record = &record;
  TProgressMeter meter(err, context.Clock);
  TToolHost host(context.ErrIsTerminal && !options.Quiet ? &meter : nullptr, context.Interrupt);
  const TThreadAllowance allowance(options.Threads);
  TRenderer renderer(view, host, limits, options.Threads);
  TPicture picture{view, host, renderer, meter, vectorWriter ? &*vectorWriter : nullptr, options.Texts};

  if (options.Method == "none") {
    const bool written = SaveScene(options, sceneToml, WriteMesh(renderer, picture.Request(TRunMethod::Sort, options), options, err), err);
    if (options.Stats && !PrintMeshStats(renderer, out, err)) return ExitCode(1, err);
    return ExitCode(written ? 0 : 1, err);
  }

  bool failed = false;
  if (options.Frames == 0) {
    const TPaintResult result = PaintPicture(picture, options, options.OutFile, "", out, err);
    if (result.ExitNow != 0) return ExitCode(result.ExitNow, err);
    failed = result.Failed;
    if (failed && !options.OutFile.empty())
      PrintError(err, "vantora-render: " + FailedPictureText(options.OutFile, options.Partial));
  } else {
    const TPaintResult result = PaintFrames(picture, options, out, err);
    if (result.ExitNow != 0) return ExitCode(result.ExitNow, err);
    failed = result.Failed;
  }
  if (failed) {
    if (!options.MeshFile.empty()) PrintError(err, "vantora-render: " + options.MeshFile + " not written");
    SaveScene(options, sceneToml, false, err);
    return ExitCode(1, err);
  }
  const bool meshWritten = options.MeshFile.empty() || WriteMesh(renderer, picture.Request(TRunMethod::Sort, options), options, err);
  return ExitCode(SaveScene(options, sceneToml, meshWritten, err) ? 0 : 1, err);
}
