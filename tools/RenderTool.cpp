#include "tools/RenderTool.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <ostream>
#include <utility>

#include "base/EscapedText.h"
#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "graphics/Draw3D.h"
#include "graphics/MeshCheck.h"
#include "graphics/ViewTurn.h"
#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/PanelTexts.h"
#include "render/ProgramAbout.h"
#include "render/Renderer.h"
#include "render/SurfaceMesh.h"
#include "io/MeshFiles.h"
#include "io/PngFile.h"
#include "io/VectorFile.h"
#include "io/WholeFile.h"
#include "tools/ProgressMeter.h"

namespace {

// One line of the usage: the option and its value in one column, what it
// does in the next, then the default.
std::string UsageLine(const std::string& option, const std::string& meaning, const std::string& fallback) {
  std::string line = "  " + option;
  line.resize(std::max<std::size_t>(line.size() + 2, 19), ' ');
  line += meaning;
  if (!fallback.empty()) {
    line.resize(std::max<std::size_t>(line.size() + 2, 46), ' ');
    line += "[" + fallback + "]";
  }
  return line + "\n";
}

// What the value of a field's option is called in the usage.
std::string FieldValueKind(const TPanelField& field) {
  return field.Kind == TFieldKind::Formula ? "FORMULA" : "NUMBER";
}

// The usage lines of the options that set a panel field of one group. Their
// defaults are the panel's own.
std::string FieldOptionLines(TFieldGroup group) {
  std::string lines;
  for (const TPanelField& field : PanelFields) {
    if (field.Group != group) continue;
    lines += UsageLine(field.Option + (" " + FieldValueKind(field)), field.Help, field.Default);
  }
  return lines;
}

std::string Usage() {
  return "Usage: vantora-render [OPTION VALUE]... [--stats] [--out FILE] [--mesh FILE]\n"
         "\n"
         "Paints a parametric surface with its hidden parts covered, by the Layers or\n"
         "the Sort method, exactly as the desktop program's view window shows it.\n"
         "\n"
         "Surface and grid (defaults in brackets, read as the panel reads its fields):\n" +
         FieldOptionLines(TFieldGroup::Surface) + "View:\n" +
         FieldOptionLines(TFieldGroup::View) + "Run:\n" +
         UsageLine("--method NAME", "layers, sort or both", "sort") +
         "                   both: Layers, then Sort, then the ratio, as the\n"
         "                   panel's three buttons; --out gets the Sort picture\n" +
         UsageLine("--out FILE", "write the 500 x 500 picture; it is written also when the", "") +
         "                   run ends on a message, showing what was painted by then;\n"
         "                   a failed write leaves the old file as it was; FILE.svg\n"
         "                   and FILE.pdf get the painted triangles and lines as\n"
         "                   vector paths, any other name a PNG picture\n" +
         UsageLine("--colour FORMULA", "colour by a formula of r and s, its range on the grid", "") +
         "                   spread over a colour map from dark blue to yellow,\n"
         "                   the back side darker; both methods alike\n" +
         UsageLine("--light", "shade each facet by a light over the viewer's left", "") +
         "                   shoulder, with an ambient share; both methods alike\n" +
         UsageLine("--mesh FILE", "write the grid as a triangle mesh; the format by", "") +
         "                   the extension: .obj (with (r, s) as texture\n"
         "                   coordinates), .stl (binary) or .ply\n" +
         UsageLine("--thickness T", "with --mesh: a solid T thick around the surface", "") +
         UsageLine("--frames N", "a turntable: N pictures FILE-0001.png .. FILE-000N.png", "") +
         "                   of --out FILE.png (.svg, .pdf alike), the horizontal\n"
         "                   angle turned from frame to frame and kept within\n"
         "                   (0, 360]; with --stats\n"
         "                   one JSON line a frame, with its frame and angle\n" +
         UsageLine("--alfa-step D", "with --frames: degrees turned per frame", "360/N") +
         UsageLine("--stats", "print one JSON line: method, grid points of one walk,", "") +
         "                   walks, cells painted, slabs, repaints, depth range, time\n" +
         UsageLine("--max-visits N", "grid point visits a Layers run may take",
                   FormatGeneral(TSweepLimits{}.MaxVisits, 3)) +
         "                   (a minute or two of the cheapest formulas); a sweep\n"
         "                   counted beyond it is refused before anything is painted\n" +
         UsageLine("--threads N", "threads the runs use; 1 runs on one thread alone",
                   "all cores") +
         "                   (the pictures, messages and figures are the same)\n" +
         UsageLine("--quiet", "show no progress line (on a terminal, runs over a second", "") +
         "                   show one on standard error)\n" +
         UsageLine("--help", "show this text", "") + UsageLine("--version", "show the version", "") +
         "\n"
         "Exit status:\n"
         "  0    done\n"
         "  1    the run ended on a message or a floating-point fault, printed on\n"
         "       standard error (a formula's message with the formula on the next\n"
         "       line); or the picture, standard output or standard error could not\n"
         "       be written\n"
         "  2    bad options\n"
         "  130  interrupted (Ctrl+C): the run stopped and nothing was written\n";
}

struct TOptions {
  TPanelTexts Panel;
  std::string Method = "sort";
  std::string OutFile;
  std::string MeshFile;
  std::optional<std::string> Colour;
  double Thickness = 0.0;
  int Frames = 0;  // 0: one picture, no turntable
  double AlfaStep = 0.0;
  bool HasAlfaStep = false;
  double MaxVisits = TSweepLimits{}.MaxVisits;
  int Threads = AllCores();
  bool Stats = false;
  bool Quiet = false;
  bool Light = false;
  bool Help = false;
  bool Version = false;
};

// The options that take no value.
struct TFlagOption {
  const char* Name;
  bool TOptions::*Flag;
};

constexpr TFlagOption FlagOptions[] = {
    {"--stats", &TOptions::Stats},
    {"--quiet", &TOptions::Quiet},
    {"--light", &TOptions::Light},
    {"--help", &TOptions::Help},
    {"--version", &TOptions::Version},
};

// The panel field an option sets, or none.
const TPanelField* FieldOption(const std::string& name) {
  for (const TPanelField& field : PanelFields)
    if (name == field.Option) return &field;
  return nullptr;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// What the value of an option is: a number, a file name, or a word or a
// formula, which the option or the formula engine checks itself.
enum class TValueKind { None, Number, File, Text };

struct TValueOption {
  const char* Name;
  TValueKind Kind;
};

constexpr TValueOption ValueOptions[] = {
    {"--method", TValueKind::Text},      {"--out", TValueKind::File},       {"--mesh", TValueKind::File},
    {"--thickness", TValueKind::Number}, {"--frames", TValueKind::Number}, {"--alfa-step", TValueKind::Number},
    {"--max-visits", TValueKind::Number}, {"--colour", TValueKind::Text},
    {"--threads", TValueKind::Number},
};

TValueKind ValueKind(const std::string& option) {
  if (const TPanelField* field = FieldOption(option); field != nullptr)
    return field->Kind == TFieldKind::Formula ? TValueKind::Text : TValueKind::Number;
  for (const TValueOption& candidate : ValueOptions)
    if (option == candidate.Name) return candidate.Kind;
  return TValueKind::None;
}

// What a value cannot be: another option in its place (`--alfa --beta 30`),
// or nothing where a number or a file name must be. Formulas are left to the
// formula engine, whose message names them.
std::string ValueProblem(const std::string& option, TValueKind kind, const std::string& value) {
  if (value.rfind("--", 0) == 0) return "option " + option + " needs a value, not the option " + value;
  if (kind == TValueKind::Number && IsBlank(value)) return "option " + option + " needs a number, not an empty value";
  if (kind == TValueKind::File && value.empty()) return "option " + option + " needs a file name, not an empty value";
  if (kind == TValueKind::File && value.front() == '-')
    return "option " + option + " needs a file name, not " + value + " (for a file of that name write ./" +
           value + ")";
  return {};
}


// A number read as the panel reads its fields; false for a text that is no
// number or one beyond the double range.
bool ReadNumber(const std::string& text, double& value) {
  try {
    value = TextToReal(text);
  } catch (const TNumberFormatError&) {
    return false;
  } catch (const TFloatingPointFault&) {
    return false;
  }
  return true;
}

// The most frames of a turntable: their files are numbered in four digits.
constexpr int MaxFrames = 9999;
// A turntable steps over the quarter turns by half a degree, as a drag does
// by a pixel's turn.
constexpr double FrameStepOver = 0.5;

// Fills `options`; returns an error text for bad options, empty otherwise.
std::string ParseOptions(const std::vector<std::string>& arguments, TOptions& options) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::string value;
    bool hasValue = false;
    if (const std::size_t equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
      hasValue = true;
    }
    const auto flag = std::find_if(std::begin(FlagOptions), std::end(FlagOptions),
                                   [&option](const TFlagOption& candidate) { return option == candidate.Name; });
    if (flag != std::end(FlagOptions)) {
      if (hasValue) return "option " + option + " takes no value";
      options.*flag->Flag = true;
      continue;
    }
    const TPanelField* field = FieldOption(option);
    const TValueKind kind = ValueKind(option);
    if (kind == TValueKind::None) return "unknown option " + option;
    if (!hasValue) {
      if (i + 1 >= arguments.size()) return "option " + option + " needs a value";
      value = arguments[++i];
    }
    if (const std::string problem = ValueProblem(option, kind, value); !problem.empty()) return problem;
    if (field != nullptr) {
      options.Panel.*field->Text = value;
    } else if (option == "--method") {
      if (value != "layers" && value != "sort" && value != "both")
        return "--method must be layers, sort or both, not " + value;
      options.Method = value;
    } else if (option == "--max-visits") {
      if (!ReadNumber(value, options.MaxVisits) || !(options.MaxVisits > 0) || !std::isfinite(options.MaxVisits))
        return "--max-visits needs a number above 0, not " + value;
    } else if (option == "--colour") {
      options.Colour = value;
    } else if (option == "--threads") {
      if (const std::string problem = ReadThreadCount(value, options.Threads); !problem.empty())
        return "--threads " + problem;
    } else if (option == "--mesh") {
      if (MeshFormatOf(value) == TMeshFormat::None) return "--mesh must name a .obj, .stl or .ply file, not " + value;
      options.MeshFile = value;
    } else if (option == "--thickness") {
      if (!ReadNumber(value, options.Thickness) || !(options.Thickness > 0))
        return "--thickness must be a number above 0, not " + value;
    } else if (option == "--frames") {
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.Frames);
      if (error != std::errc() || end != value.data() + value.size() || options.Frames < 1 ||
          options.Frames > MaxFrames)
        return "--frames must be a whole number from 1 to " + std::to_string(MaxFrames) + ", not " + value;
    } else if (option == "--alfa-step") {
      if (!ReadNumber(value, options.AlfaStep)) return "--alfa-step must be a number, not " + value;
      options.HasAlfaStep = true;
    } else {
      options.OutFile = value;
    }
  }
  if (options.Thickness > 0 && options.MeshFile.empty()) return "--thickness needs --mesh";
  if (options.HasAlfaStep && options.Frames == 0) return "--alfa-step needs --frames";
  return {};
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  return FormatGeneral(value, 17);
}

// One run's statistics as a JSON object. Every number is made by
// std::to_string or FormatGeneral, never by a stream, whose locale could
// group digits. A run that did not complete has no times.
std::string StatsJson(const std::string& method, const TRunStats& stats) {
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
  const auto colour = [](const std::optional<double>& value) { return value ? JsonNumber(*value) : "null"; };
  return json + ",\"colour_min\":" + colour(stats.ColourMin) + ",\"colour_max\":" + colour(stats.ColourMax) + "}";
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
    if (Meter != nullptr) Meter->Show(fraction);
  }
  bool StopRequested() override { return Interrupt != nullptr && *Interrupt != 0; }

private:
  TProgressMeter* Meter;
  const volatile std::sig_atomic_t* Interrupt;
};

// Evaluates the grid once more, as a run prepares it, and writes its mesh.
// A preparation that fails has failed the runs the same way, and was
// printed with them. What the mesh is (closed or open, ...) and its holes
// where a formula fails are told on `err`.
bool WriteMesh(TRenderer& renderer, const TOptions& options, bool runsFailed, std::ostream& err) {
  TSurfaceGrid grid;
  const TRunOutcome outcome = renderer.EvaluateGrid(grid);
  if (outcome.Kind != TOutcomeKind::Completed) {
    if (!runsFailed) PrintFailure(err, outcome);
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
// them.
struct TPicture {
  TDraw3D& View;
  TToolHost& Host;
  TRenderer& Renderer;
  TProgressMeter& Meter;
};

struct TPaintResult {
  bool Failed = false;  // a run ended on a message or a fault
  int ExitNow = 0;      // not 0: the tool ends at once with this code
};

// Runs the chosen methods as the panel's buttons would, prints the read-outs
// or, with --stats, one JSON line, whose object begins with `members` (a
// turntable's frame), and the runs' failures, and then writes the picture to
// `outFile` (none if empty).
TPaintResult PaintPicture(TPicture& picture, const TOptions& options, const std::string& outFile,
                          const std::string& members, std::ostream& out, std::ostream& err) {
  // Each method's outcome and statistics, in the order the panel's buttons
  // would run them.
  std::vector<std::pair<std::string, TRunOutcome>> runs;
  std::string layersStats;
  const auto run = [&](const std::string& method, const std::string& label, TRunOutcome (TRenderer::*command)()) {
    picture.Meter.Start(label);
    runs.emplace_back(method, (picture.Renderer.*command)());
    picture.Meter.Clear();
    return runs.back().second.Kind != TOutcomeKind::Stopped;
  };
  bool going = true;
  if (options.Method != "sort") {
    going = run("layers", "Layers", &TRenderer::HideLayers);
    layersStats = StatsJson("layers", picture.Renderer.LastRun());
  }
  if (going && options.Method != "layers") going = run("sort", "Sort", &TRenderer::HideSort);
  // A user who interrupts wants nothing more: no read-outs, no picture, the
  // old file as it was.
  if (!going || picture.Host.StopRequested()) {
    PrintError(err, "vantora-render: interrupted, nothing was written");
    return {false, 130};
  }
  const bool both = options.Method == "both";
  if (both) picture.Renderer.Ratio();

  TPaintResult result;
  for (const auto& [method, outcome] : runs) result.Failed = result.Failed || outcome.Kind != TOutcomeKind::Completed;
  const auto completed = [&runs](std::size_t i) { return runs[i].second.Kind == TOutcomeKind::Completed; };
  // A refused or failed run has no time, and without both times no ratio.
  if (options.Stats) {
    if (both) {
      out << "{" << members << "\"layers\":" << layersStats << ",\"sort\":"
          << StatsJson("sort", picture.Renderer.LastRun()) << ",\"ratio\":"
          << (result.Failed ? std::string("null") : "\"" + picture.Host.RatioText + "\"") << "}\n";
    } else {
      out << "{" << members << StatsJson(options.Method, picture.Renderer.LastRun()).substr(1) << '\n';
    }
  } else if (both) {
    if (completed(0)) out << "Layers: " << picture.Host.LayerTime << " ms\n";
    if (completed(1)) out << "Sort: " << picture.Host.SortTime << " ms\n";
    if (!result.Failed) out << "Ratio: " << picture.Host.RatioText << '\n';
  }
  for (const auto& [method, outcome] : runs) PrintFailure(err, outcome);
  // The figures and the messages come before any trouble with the file.
  if (!OutputWritten(out, err)) return {result.Failed, 1};

  if (outFile.empty()) return result;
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
      WriteVectorFile(*picture.View.Record, outFile, problem, [&picture](double share) {
        picture.Host.ShowProgress(share);
        return !picture.Host.StopRequested();
      });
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

// The picture file of a turntable's frame: name-0001.png for name.png, and
// likewise for .svg and .pdf; a name with another ending gets ".png".
std::string FrameFile(const std::string& outFile, int frame) {
  if (outFile.empty()) return {};
  std::string stem = outFile;
  std::string extension = ".png";
  if (stem.size() >= 4) {
    std::string ending = stem.substr(stem.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".png" || ending == ".svg" || ending == ".pdf") {
      stem.resize(stem.size() - 4);
      extension = ending;
    }
  }
  std::string number = std::to_string(frame);
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return stem + "-" + number + extension;
}

}  // namespace

int RunRenderTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const TToolContext& context) {
  TOptions options;
  errno = 0;
  if (const std::string problem = ParseOptions(arguments, options); !problem.empty()) {
    PrintError(err, "vantora-render: " + problem);
    err << '\n' << Usage();
    return ExitCode(2, err);
  }
  if (options.Help || options.Version) {
    out << (options.Help ? Usage() : VersionText("vantora-render"));
    return ExitCode(OutputWritten(out, err) ? 0 : 1, err);
  }

  TDraw3D view;
  TRunParameters parameters;
  view.SetImageSize(PictureSize, PictureSize);
  view.Light = options.Light;
  parameters.RovColour = options.Colour;
  // A vector file gets what the runs paint, primitive by primitive; until a
  // run clears the picture, the record is a blank page.
  TPaintRecord record;
  record.Clear(PictureSize, PictureSize, BackgroundColour);
  if (VectorFormatOf(options.OutFile) != TVectorFormat::None) view.Record = &record;
  TProgressMeter meter(err, context.Clock);
  TToolHost host(context.ErrIsTerminal && !options.Quiet ? &meter : nullptr, context.Interrupt);
  host.Panel = options.Panel;
  TSweepLimits limits;
  limits.MaxVisits = options.MaxVisits;
  const TThreadAllowance allowance(options.Threads);
  TRenderer renderer(view, parameters, host, limits, options.Threads);
  TPicture picture{view, host, renderer, meter};

  bool failed = false;
  if (options.Frames == 0) {
    const TPaintResult result = PaintPicture(picture, options, options.OutFile, "", out, err);
    if (result.ExitNow != 0) return ExitCode(result.ExitNow, err);
    failed = result.Failed;
  } else {
    // A turntable: the horizontal angle turned frame by frame from the
    // given one, kept within (0, 360] and past the quarter turns as a drag
    // keeps it. An angle that is no number fails the first frame's run.
    double first = 0.0;
    const bool readable = ReadNumber(options.Panel.Alfa, first);
    const double step = options.HasAlfaStep ? options.AlfaStep : 360.0 / options.Frames;
    for (int frame = 1; frame <= options.Frames && !failed; ++frame) {
      const double alfa = TurnedAlfa(first, (frame - 1) * step, step < 0 ? -FrameStepOver : FrameStepOver);
      if (readable) host.Panel.Alfa = ShortestText(alfa);
      const std::string members =
          "\"frame\":" + std::to_string(frame) + ",\"alfa\":" + (readable ? JsonNumber(alfa) : "null") + ",";
      const TPaintResult result = PaintPicture(picture, options, FrameFile(options.OutFile, frame), members, out, err);
      if (result.ExitNow != 0) return ExitCode(result.ExitNow, err);
      failed = result.Failed;
    }
  }
  if (!options.MeshFile.empty() && !WriteMesh(renderer, options, failed, err)) return ExitCode(1, err);
  return ExitCode(failed ? 1 : 0, err);
}
