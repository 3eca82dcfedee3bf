#include "tools/RenderTool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <ostream>
#include <utility>

#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "graphics/Draw3D.h"
#include "graphics/ViewTurn.h"
#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/PanelTexts.h"
#include "render/Renderer.h"
#include "render/SurfaceMesh.h"
#include "io/MeshFiles.h"
#include "io/PngFile.h"
#include "io/WholeFile.h"

namespace {

// The options that set a panel field: name, what their value is, what the
// field sets, and the field. Their defaults are the panel's own.
struct TFieldOption {
  const char* Name;
  const char* Value;
  const char* Meaning;
  std::string TPanelTexts::*Field;
};

constexpr TFieldOption SurfaceOptions[] = {
    {"--rx", "FORMULA", "x(r,s)", &TPanelTexts::RovX},
    {"--ry", "FORMULA", "y(r,s)", &TPanelTexts::RovY},
    {"--rz", "FORMULA", "z(r,s)", &TPanelTexts::RovZ},
    {"--r1", "NUMBER", "lower limit of r", &TPanelTexts::R1},
    {"--r2", "NUMBER", "upper limit of r", &TPanelTexts::R2},
    {"--s1", "NUMBER", "lower limit of s", &TPanelTexts::S1},
    {"--s2", "NUMBER", "upper limit of s", &TPanelTexts::S2},
    {"--segm-r", "NUMBER", "segments of r (truncated)", &TPanelTexts::SegmR},
    {"--segm-s", "NUMBER", "segments of s (truncated)", &TPanelTexts::SegmS},
};

constexpr TFieldOption ViewOptions[] = {
    {"--alfa", "NUMBER", "horizontal angle, degrees", &TPanelTexts::Alfa},
    {"--beta", "NUMBER", "vertical angle, degrees", &TPanelTexts::Beta},
    {"--dist", "NUMBER", "centre distance", &TPanelTexts::D},
    {"--x1", "NUMBER", "world window, left edge", &TPanelTexts::X1},
    {"--x2", "NUMBER", "world window, right edge", &TPanelTexts::X2},
    {"--y1", "NUMBER", "world window, bottom edge", &TPanelTexts::Y1},
    {"--y2", "NUMBER", "world window, top edge", &TPanelTexts::Y2},
};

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

std::string FieldOptionLines(const TFieldOption* first, const TFieldOption* last) {
  const TPanelTexts defaults;
  std::string lines;
  for (const TFieldOption* option = first; option != last; ++option)
    lines += UsageLine(std::string(option->Name) + " " + option->Value, option->Meaning, defaults.*option->Field);
  return lines;
}

std::string Usage() {
  return "Usage: vantora-render [OPTION VALUE]... [--stats] [--out FILE.png] [--mesh FILE]\n"
         "\n"
         "Paints a parametric surface with its hidden parts covered, by the Layers or\n"
         "the Sort method, exactly as the desktop program's view window shows it.\n"
         "\n"
         "Surface and grid (defaults in brackets, read as the panel reads its fields):\n" +
         FieldOptionLines(std::begin(SurfaceOptions), std::end(SurfaceOptions)) + "View:\n" +
         FieldOptionLines(std::begin(ViewOptions), std::end(ViewOptions)) + "Run:\n" +
         UsageLine("--method NAME", "layers, sort or both", "sort") +
         "                   both: Layers, then Sort, then the ratio, as the\n"
         "                   panel's three buttons; --out gets the Sort picture\n" +
         UsageLine("--out FILE.png", "write the 500 x 500 picture; it is written also when the", "") +
         "                   run ends on a message, showing what was painted by then\n" +
         UsageLine("--light", "shade each facet by a light over the viewer's left", "") +
         "                   shoulder, with an ambient share; both methods alike\n" +
         UsageLine("--mesh FILE", "write the grid as a triangle mesh; the format by", "") +
         "                   the extension: .obj (with (r, s) as texture\n"
         "                   coordinates), .stl (binary) or .ply\n" +
         UsageLine("--thickness T", "with --mesh: a solid T thick around the surface", "") +
         UsageLine("--frames N", "a turntable: N pictures FILE-0001.png .. FILE-000N.png", "") +
         "                   of --out FILE.png, the horizontal angle turned from\n"
         "                   frame to frame and kept within (0, 360]; with --stats\n"
         "                   one JSON line a frame, with its frame and angle\n" +
         UsageLine("--alfa-step D", "with --frames: degrees turned per frame", "360/N") +
         UsageLine("--stats", "print one JSON line: method, grid points of one walk,", "") +
         "                   walks, cells painted, slabs, repaints, depth range, time\n" +
         UsageLine("--help", "show this text", "") +
         "\n"
         "Exit status: 0 done; 1 the run ended on a message or a floating-point fault,\n"
         "printed on standard error (a formula's message with the formula on the next\n"
         "line); 2 bad options.\n";
}

struct TOptions {
  TPanelTexts Panel;
  std::string Method = "sort";
  std::string OutFile;
  std::string MeshFile;
  double Thickness = 0.0;
  int Frames = 0;  // 0: one picture, no turntable
  double AlfaStep = 0.0;
  bool HasAlfaStep = false;
  bool Stats = false;
  bool Light = false;
  bool Help = false;
};

std::string* PanelField(TPanelTexts& panel, const std::string& name) {
  for (const TFieldOption& option : SurfaceOptions)
    if (name == option.Name) return &(panel.*option.Field);
  for (const TFieldOption& option : ViewOptions)
    if (name == option.Name) return &(panel.*option.Field);
  return nullptr;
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
    if (option == "--help" || option == "--stats" || option == "--light") {
      if (hasValue) return "option " + option + " takes no value";
      (option == "--help" ? options.Help : option == "--stats" ? options.Stats : options.Light) = true;
      continue;
    }
    std::string* field = PanelField(options.Panel, option);
    const bool known = field != nullptr || option == "--method" || option == "--out" || option == "--mesh" ||
                       option == "--thickness" || option == "--frames" || option == "--alfa-step";
    if (!known) return "unknown option " + option;
    if (!hasValue) {
      if (i + 1 >= arguments.size()) return "option " + option + " needs a value";
      value = arguments[++i];
    }
    if (field != nullptr) {
      *field = value;
    } else if (option == "--method") {
      if (value != "layers" && value != "sort" && value != "both")
        return "--method must be layers, sort or both, not " + value;
      options.Method = value;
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
// group digits.
std::string StatsJson(const std::string& method, const TRunStats& stats) {
  const bool hasDepths = method == "layers" && stats.Walks > 0;
  std::string json = "{\"method\":\"" + method + "\",\"completed\":" + (stats.Completed ? "true" : "false") +
                     ",\"grid_points\":" + std::to_string(stats.GridPoints) +
                     ",\"walks\":" + std::to_string(stats.Walks) +
                     ",\"cells_painted\":" + std::to_string(stats.CellsPainted) +
                     ",\"slabs\":" + std::to_string(stats.Slabs) + ",\"repaints\":" + std::to_string(stats.Repaints) +
                     ",\"depth_min\":" + (hasDepths ? JsonNumber(stats.DepthMin) : "null") +
                     ",\"depth_max\":" + (hasDepths ? JsonNumber(stats.DepthMax) : "null") +
                     ",\"time_ms\":" + JsonNumber(stats.Seconds * 1000.0);
  if (method == "sort") {
    json += ",\"fill_ms\":" + JsonNumber(stats.FillSeconds * 1000.0) +
            ",\"sort_ms\":" + JsonNumber(stats.SortSeconds * 1000.0) +
            ",\"paint_ms\":" + JsonNumber(stats.PaintSeconds * 1000.0);
  }
  return json + "}";
}

// A failure as the program shows it; a formula's message is followed by the
// formula it came from.
void PrintFailure(std::ostream& err, const TRunOutcome& outcome) {
  if (outcome.Kind == TOutcomeKind::Completed) return;
  err << outcome.Text << '\n';
  if (!outcome.Formula.empty()) err << "in " << outcome.Formula << '\n';
}

// Evaluates the grid once more, as a run prepares it, and writes its mesh.
// A preparation that fails has failed the runs the same way, and was
// printed with them. Holes where a formula fails are counted on `err`.
bool WriteMesh(TRenderer& renderer, const TOptions& options, bool runsFailed, std::ostream& err) {
  TSurfaceGrid grid;
  const TRunOutcome outcome = renderer.EvaluateGrid(grid);
  if (outcome.Kind != TOutcomeKind::Completed) {
    if (!runsFailed) PrintFailure(err, outcome);
    err << "vantora-render: " << options.MeshFile << " not written\n";
    return false;
  }
  const TMesh mesh = SurfaceMesh(grid, options.Thickness);
  if (const std::string problem = WriteWholeFile(options.MeshFile, MeshBytes(mesh, MeshFormatOf(options.MeshFile)));
      !problem.empty()) {
    err << "vantora-render: " << problem << '\n';
    return false;
  }
  if (grid.FailedPoints > 0)
    err << "vantora-render: " << options.MeshFile << " has holes at " << grid.FailedPoints
        << (grid.FailedPoints == 1 ? " grid point" : " grid points") << " where a formula fails ("
        << grid.FirstFailure << ")\n";
  return true;
}

// One program's view, host and renderer, as the runs share them.
struct TPicture {
  TDraw3D& View;
  THeadlessHost& Host;
  TRenderer& Renderer;
};

struct TPaintResult {
  bool Failed = false;       // a run ended on a message or a fault
  bool WriteFailed = false;  // the picture could not be written
};

// Runs the chosen methods as the panel's buttons would, writes the picture
// to `outFile` (none if empty) and prints the read-outs or, with --stats,
// one JSON line, whose object begins with `members` (a turntable's frame),
// and the runs' failures.
TPaintResult PaintPicture(TPicture& picture, const TOptions& options, const std::string& outFile,
                          const std::string& members, std::ostream& out, std::ostream& err) {
  // Each method's outcome and statistics, in the order the panel's buttons
  // would run them.
  std::vector<std::pair<std::string, TRunOutcome>> runs;
  std::string layersStats;
  if (options.Method != "sort") {
    runs.emplace_back("layers", picture.Renderer.HideLayers());
    layersStats = StatsJson("layers", picture.Renderer.LastRun());
  }
  if (options.Method != "layers") runs.emplace_back("sort", picture.Renderer.HideSort());
  const bool both = options.Method == "both";
  if (both) picture.Renderer.Ratio();

  TPaintResult result;
  std::string problem;
  if (!outFile.empty() && !WritePngFile(picture.View.Image, outFile, problem)) {
    err << "vantora-render: " << problem << '\n';
    result.WriteFailed = true;
    return result;
  }
  if (options.Stats) {
    if (both) {
      out << "{" << members << "\"layers\":" << layersStats << ",\"sort\":"
          << StatsJson("sort", picture.Renderer.LastRun()) << ",\"ratio\":\"" << picture.Host.RatioText << "\"}\n";
    } else {
      out << "{" << members << StatsJson(options.Method, picture.Renderer.LastRun()).substr(1) << '\n';
    }
  } else if (both) {
    out << "Layers: " << picture.Host.LayerTime << " ms\nSort: " << picture.Host.SortTime
        << " ms\nRatio: " << picture.Host.RatioText << '\n';
  }
  for (const auto& [method, outcome] : runs) {
    PrintFailure(err, outcome);
    result.Failed = result.Failed || outcome.Kind != TOutcomeKind::Completed;
  }
  return result;
}

// The picture file of a turntable's frame: name-0001.png for name.png.
std::string FrameFile(const std::string& outFile, int frame) {
  if (outFile.empty()) return {};
  std::string stem = outFile;
  if (stem.size() >= 4) {
    std::string extension = stem.substr(stem.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png") stem.resize(stem.size() - 4);
  }
  std::string number = std::to_string(frame);
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, '0');
  return stem + "-" + number + ".png";
}

}  // namespace

int RunRenderTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  TOptions options;
  if (const std::string problem = ParseOptions(arguments, options); !problem.empty()) {
    err << "vantora-render: " << problem << "\n\n" << Usage();
    return 2;
  }
  if (options.Help) {
    out << Usage();
    return 0;
  }

  TDraw3D view;
  TRunParameters parameters;
  view.SetImageSize(PictureSize, PictureSize);
  view.Light = options.Light;
  THeadlessHost host;
  host.Panel = options.Panel;
  TRenderer renderer(view, parameters, host);
  TPicture picture{view, host, renderer};

  bool failed = false;
  if (options.Frames == 0) {
    const TPaintResult result = PaintPicture(picture, options, options.OutFile, "", out, err);
    if (result.WriteFailed) return 1;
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
      if (result.WriteFailed) return 1;
      failed = result.Failed;
    }
  }
  if (!options.MeshFile.empty() && !WriteMesh(renderer, options, failed, err)) return 1;
  return failed ? 1 : 0;
}
