#include "tools/RenderTool.h"

#include <cmath>
#include <ostream>

#include "base/FloatingPointFault.h"
#include "base/NumberText.h"
#include "graphics/Draw3D.h"
#include "graphics/PictureSize.h"
#include "render/HeadlessHost.h"
#include "render/PanelTexts.h"
#include "render/Renderer.h"
#include "tools/PngFile.h"

namespace {

const char* const Usage = R"(Usage: vantora-render [OPTION VALUE]... [--stats] [--out FILE.png]

Paints a parametric surface with its hidden parts covered, by the Layers or
the Sort method, exactly as the desktop program's view window shows it.

Surface and grid (defaults in brackets, read as the panel reads its fields):
  --rx FORMULA     x(r,s)                     [sin(r)*(4+2*cos(s))]
  --ry FORMULA     y(r,s)                     [cos(r)*(4+2*cos(s))]
  --rz FORMULA     z(r,s)                     [2*sin(s)]
  --r1 NUMBER      lower limit of r           [0]
  --r2 NUMBER      upper limit of r           [6.28]
  --s1 NUMBER      lower limit of s           [3.14]
  --s2 NUMBER      upper limit of s           [6.28]
  --segm-r NUMBER  segments of r (truncated)  [40]
  --segm-s NUMBER  segments of s (truncated)  [20]
View:
  --alfa NUMBER    horizontal angle, degrees  [30]
  --beta NUMBER    vertical angle, degrees    [25]
  --dist NUMBER    centre distance            [15]
  --x1 NUMBER      world window, left edge    [-7]
  --x2 NUMBER      world window, right edge   [7]
  --y1 NUMBER      world window, bottom edge  [-6.5]
  --y2 NUMBER      world window, top edge     [7.5]
Run:
  --method NAME    layers or sort             [sort]
  --out FILE.png   write the 500 x 500 picture; it is written also when the
                   run ends on a message, showing what was painted by then
  --stats          print one JSON line: method, grid points of one walk,
                   walks, cells painted, slabs, repaints, depth range, time
  --help           show this text

Exit status: 0 done; 1 the run ended on a message or a floating-point fault,
printed on standard error; 2 bad options.
)";

struct TOptions {
  TPanelTexts Panel;
  std::string Method = "sort";
  std::string OutFile;
  bool Stats = false;
  bool Help = false;
};

std::string* PanelField(TPanelTexts& panel, const std::string& option) {
  if (option == "--rx") return &panel.RovX;
  if (option == "--ry") return &panel.RovY;
  if (option == "--rz") return &panel.RovZ;
  if (option == "--r1") return &panel.R1;
  if (option == "--r2") return &panel.R2;
  if (option == "--s1") return &panel.S1;
  if (option == "--s2") return &panel.S2;
  if (option == "--segm-r") return &panel.SegmR;
  if (option == "--segm-s") return &panel.SegmS;
  if (option == "--alfa") return &panel.Alfa;
  if (option == "--beta") return &panel.Beta;
  if (option == "--dist") return &panel.D;
  if (option == "--x1") return &panel.X1;
  if (option == "--x2") return &panel.X2;
  if (option == "--y1") return &panel.Y1;
  if (option == "--y2") return &panel.Y2;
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
    std::string* field = PanelField(options.Panel, option);
    const bool known = field != nullptr || option == "--method" || option == "--out";
    if (!known) return "unknown option " + option;
    if (!hasValue) {
      if (i + 1 >= arguments.size()) return "option " + option + " needs a value";
      value = arguments[++i];
    }
    if (field != nullptr) {
      *field = value;
    } else if (option == "--method") {
      if (value != "layers" && value != "sort") return "--method must be layers or sort, not " + value;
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

void PrintStats(std::ostream& out, const std::string& method, const TRunStats& stats) {
  const bool hasDepths = method == "layers" && stats.Walks > 0;
  out << "{\"method\":\"" << method << "\",\"completed\":" << (stats.Completed ? "true" : "false")
      << ",\"grid_points\":" << stats.GridPoints << ",\"walks\":" << stats.Walks
      << ",\"cells_painted\":" << stats.CellsPainted << ",\"slabs\":" << stats.Slabs
      << ",\"repaints\":" << stats.Repaints
      << ",\"depth_min\":" << (hasDepths ? JsonNumber(stats.DepthMin) : "null")
      << ",\"depth_max\":" << (hasDepths ? JsonNumber(stats.DepthMax) : "null")
      << ",\"time_ms\":" << JsonNumber(stats.Seconds * 1000.0);
  if (method == "sort") {
    out << ",\"fill_ms\":" << JsonNumber(stats.FillSeconds * 1000.0)
        << ",\"sort_ms\":" << JsonNumber(stats.SortSeconds * 1000.0)
        << ",\"paint_ms\":" << JsonNumber(stats.PaintSeconds * 1000.0);
  }
  out << "}\n";
}

}  // namespace

int RunRenderTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  TOptions options;
  if (const std::string problem = ParseOptions(arguments, options); !problem.empty()) {
    err << "vantora-render: " << problem << "\n\n" << Usage;
    return 2;
  }
  if (options.Help) {
    out << Usage;
    return 0;
  }

  TDraw3D view;
  TRunParameters parameters;
  view.SetImageSize(PictureSize, PictureSize);
  THeadlessHost host;
  host.Panel = options.Panel;
  TRenderer renderer(view, parameters, host);

  std::string failure;
  try {
    if (options.Method == "layers") {
      renderer.HideLayers();
    } else {
      renderer.HideSort();
    }
    if (!host.Errors.empty()) failure = host.Errors.front();
  } catch (const TFloatingPointFault& fault) {
    failure = fault.what();
  } catch (const TInputError& error) {
    failure = error.what();
  }

  std::string problem;
  if (!options.OutFile.empty() && !WritePngFile(view.Image, options.OutFile, problem)) {
    err << "vantora-render: " << problem << '\n';
    return 1;
  }
  if (options.Stats) PrintStats(out, options.Method, renderer.LastRun());
  if (!failure.empty()) {
    err << failure << '\n';
    return 1;
  }
  return 0;
}
