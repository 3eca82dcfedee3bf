#include "tools/RenderTool.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>

#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "graphics/Draw3D.h"
#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/PanelTexts.h"
#include "render/Renderer.h"
#include "io/PngFile.h"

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

// The usage lines of the options that set a panel field of one group. Their
// defaults are the panel's own.
std::string FieldOptionLines(TFieldGroup group) {
  std::string lines;
  for (const TPanelField& field : PanelFields) {
    if (field.Group != group) continue;
    const char* value = field.Kind == TFieldKind::Formula ? " FORMULA" : " NUMBER";
    lines += UsageLine(field.Option + std::string(value), field.Help, field.Default);
  }
  return lines;
}

std::string Usage() {
  return "Usage: vantora-render [OPTION VALUE]... [--stats] [--out FILE.png]\n"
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
         UsageLine("--out FILE.png", "write the 500 x 500 picture; it is written also when the", "") +
         "                   run ends on a message, showing what was painted by then\n" +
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
  bool Stats = false;
  bool Help = false;
};

// The panel field an option sets, or none.
std::string* FieldOfOption(TPanelTexts& panel, const std::string& option) {
  for (const TPanelField& field : PanelFields)
    if (option == field.Option) return &(panel.*field.Text);
  return nullptr;
}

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
    if (option == "--help" || option == "--stats") {
      if (hasValue) return "option " + option + " takes no value";
      (option == "--help" ? options.Help : options.Stats) = true;
      continue;
    }
    std::string* field = FieldOfOption(options.Panel, option);
    const bool known = field != nullptr || option == "--method" || option == "--out";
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
    } else {
      options.OutFile = value;
    }
  }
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
  THeadlessHost host;
  host.Panel = options.Panel;
  TRenderer renderer(view, parameters, host);

  // Each method's outcome and statistics, in the order the panel's buttons
  // would run them.
  std::vector<std::pair<std::string, TRunOutcome>> runs;
  std::string layersStats;
  if (options.Method != "sort") {
    runs.emplace_back("layers", renderer.HideLayers());
    layersStats = StatsJson("layers", renderer.LastRun());
  }
  if (options.Method != "layers") runs.emplace_back("sort", renderer.HideSort());
  const bool both = options.Method == "both";
  if (both) renderer.Ratio();

  std::string problem;
  if (!options.OutFile.empty() && !WritePngFile(view.Image, options.OutFile, problem)) {
    err << "vantora-render: " << problem << '\n';
    return 1;
  }
  if (options.Stats) {
    if (both) {
      out << "{\"layers\":" << layersStats << ",\"sort\":" << StatsJson("sort", renderer.LastRun())
          << ",\"ratio\":\"" << host.RatioText << "\"}\n";
    } else {
      out << StatsJson(options.Method, renderer.LastRun()) << '\n';
    }
  } else if (both) {
    out << "Layers: " << host.LayerTime << " ms\nSort: " << host.SortTime << " ms\nRatio: " << host.RatioText
        << '\n';
  }
  bool failed = false;
  for (const auto& [method, outcome] : runs) {
    PrintFailure(err, outcome);
    failed = failed || outcome.Kind != TOutcomeKind::Completed;
  }
  return failed ? 1 : 0;
}
