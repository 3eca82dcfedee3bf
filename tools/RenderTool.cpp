#include "tools/RenderTool.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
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
#include "tools/EscapedText.h"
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
         "                   run ends on a message, showing what was painted by then;\n"
         "                   a failed write leaves the old file as it was\n" +
         UsageLine("--stats", "print one JSON line: method, grid points of one walk,", "") +
         "                   walks, cells painted, slabs, repaints, depth range, time\n" +
         UsageLine("--max-visits N", "grid point visits a Layers run may take",
                   FormatGeneral(TSweepLimits{}.MaxVisits, 3)) +
         "                   (a minute or two of the cheapest formulas); a sweep\n"
         "                   counted beyond it is refused before anything is painted\n" +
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
  double MaxVisits = TSweepLimits{}.MaxVisits;
  bool Stats = false;
  bool Quiet = false;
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

// What a value cannot be: another option in its place (`--alfa --beta 30`),
// or nothing where a number or a file name must be. Formulas are left to the
// formula engine, whose message names them.
std::string ValueProblem(const std::string& option, const std::string& kind, const std::string& value) {
  if (value.rfind("--", 0) == 0) return "option " + option + " needs a value, not the option " + value;
  if ((kind == "NUMBER" || kind == "N") && IsBlank(value)) return "option " + option + " needs a number, not an empty value";
  if (kind == "FILE.png" && value.empty()) return "option " + option + " needs a file name, not an empty value";
  if (kind == "FILE.png" && value.front() == '-')
    return "option " + option + " needs a file name, not " + value + " (for a file of that name write ./" +
           value + ")";
  return {};
}

std::string ReadMaxVisits(const std::string& value, double& maxVisits) {
  const std::string refusal = "--max-visits needs a number above 0, not " + value;
  try {
    maxVisits = TextToReal(value);
  } catch (const TNumberFormatError&) {
    return refusal;
  } catch (const TFloatingPointFault&) {
    return refusal;
  }
  return maxVisits > 0 && std::isfinite(maxVisits) ? std::string() : refusal;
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
    const auto flag = std::find_if(std::begin(FlagOptions), std::end(FlagOptions),
                                   [&option](const TFlagOption& candidate) { return option == candidate.Name; });
    if (flag != std::end(FlagOptions)) {
      if (hasValue) return "option " + option + " takes no value";
      options.*flag->Flag = true;
      continue;
    }
    const TPanelField* field = FieldOption(option);
    const std::string kind = field != nullptr          ? FieldValueKind(*field)
                             : option == "--method"     ? "NAME"
                             : option == "--out"        ? "FILE.png"
                             : option == "--max-visits" ? "N"
                                                        : "";
    if (kind.empty()) return "unknown option " + option;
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
      if (const std::string problem = ReadMaxVisits(value, options.MaxVisits); !problem.empty()) return problem;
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
    if (Meter != nullptr) Meter->Show(fraction);
  }
  bool StopRequested() override { return Interrupt != nullptr && *Interrupt != 0; }

private:
  TProgressMeter* Meter;
  const volatile std::sig_atomic_t* Interrupt;
};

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
    out << (options.Help ? Usage() : std::string("vantora-render ") + VANTORA_VERSION + "\n");
    return ExitCode(OutputWritten(out, err) ? 0 : 1, err);
  }

  TDraw3D view;
  TRunParameters parameters;
  view.SetImageSize(PictureSize, PictureSize);
  TProgressMeter meter(err);
  TToolHost host(context.ErrIsTerminal && !options.Quiet ? &meter : nullptr, context.Interrupt);
  host.Panel = options.Panel;
  TSweepLimits limits;
  limits.MaxVisits = options.MaxVisits;
  TRenderer renderer(view, parameters, host, limits);

  // Each method's outcome and statistics, in the order the panel's buttons
  // would run them.
  std::vector<std::pair<std::string, TRunOutcome>> runs;
  std::string layersStats;
  const auto run = [&](const std::string& method, const std::string& label, TRunOutcome (TRenderer::*command)()) {
    meter.Start(label);
    runs.emplace_back(method, (renderer.*command)());
    meter.Clear();
    return runs.back().second.Kind != TOutcomeKind::Stopped;
  };
  bool going = true;
  if (options.Method != "sort") {
    going = run("layers", "Layers", &TRenderer::HideLayers);
    layersStats = StatsJson("layers", renderer.LastRun());
  }
  if (going && options.Method != "layers") going = run("sort", "Sort", &TRenderer::HideSort);
  // A user who interrupts wants nothing more: no read-outs, no picture, the
  // old file as it was.
  if (!going || host.StopRequested()) {
    PrintError(err, "vantora-render: interrupted, nothing was written");
    return 130;
  }
  const bool both = options.Method == "both";
  if (both) renderer.Ratio();

  bool failed = false;
  for (const auto& [method, outcome] : runs) failed = failed || outcome.Kind != TOutcomeKind::Completed;
  const auto completed = [&runs](std::size_t i) { return runs[i].second.Kind == TOutcomeKind::Completed; };
  // A refused or failed run has no time, and without both times no ratio.
  if (options.Stats) {
    if (both) {
      out << "{\"layers\":" << layersStats << ",\"sort\":" << StatsJson("sort", renderer.LastRun())
          << ",\"ratio\":" << (failed ? std::string("null") : "\"" + host.RatioText + "\"") << "}\n";
    } else {
      out << StatsJson(options.Method, renderer.LastRun()) << '\n';
    }
  } else if (both) {
    if (completed(0)) out << "Layers: " << host.LayerTime << " ms\n";
    if (completed(1)) out << "Sort: " << host.SortTime << " ms\n";
    if (!failed) out << "Ratio: " << host.RatioText << '\n';
  }
  for (const auto& [method, outcome] : runs) PrintFailure(err, outcome);
  // The figures and the messages come before any trouble with the file.
  if (!OutputWritten(out, err)) return 1;

  if (!options.OutFile.empty()) {
    std::string problem;
    if (!WritePngFile(view.Image, options.OutFile, problem)) {
      PrintError(err, "vantora-render: " + problem);
      return 1;
    }
  }
  return ExitCode(failed ? 1 : 0, err);
}
