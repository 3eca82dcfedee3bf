// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/RenderOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "base/NumberText.h"
#include "io/GifFile.h"
#include "io/MeshFiles.h"
#include "render/LevelLines.h"
#include "tools/PictureFiles.h"
#include "tools/SceneOption.h"

namespace {

// The options that take no value.
struct TFlagOption {
  const char* Name;
  bool TRenderOptions::*Flag;
};

constexpr TFlagOption FlagOptions[] = {
    {"--stats", &TRenderOptions::Stats},     {"--quiet", &TRenderOptions::Quiet},
    {"--light", &TRenderOptions::Light},     {"--partial", &TRenderOptions::Partial},
    {"--colour-key", &TRenderOptions::ColourKey},
    {"--help", &TRenderOptions::Help},       {"--version", &TRenderOptions::Version},
};

// A real option's range: above Low (or from it, where LowIncluded) and at
// most High. Each range keeps what the option feeds finite and meaningful.
struct TRealOption {
  const char* Name;
  double TRenderOptions::*Value;
  double Low;
  bool LowIncluded;
  double High;
};

constexpr TRealOption RealOptions[] = {
    // A wall a million units thick is no wall of any surface a picture of
    // the world window shows, and keeps the sheets' corners far inside the
    // 32-bit floats of an STL file; 1e308 put them at infinity.
    {"--thickness", &TRenderOptions::Thickness, 0.0, false, 1e6},
    // MaxAlfaStep keeps the turned angle exact; 1e308 overflowed to "-nan".
    {"--alfa-step", &TRenderOptions::AlfaStep, -MaxAlfaStep, true, MaxAlfaStep},
    // A run visits one grid point at the least, so a budget below one
    // refuses every run; 1e15 visits are months of CPU, beyond which a
    // limit limits nothing.
    {"--max-visits", &TRenderOptions::MaxVisits, 1.0, true, 1e15},
};

const TRealOption* RealOption(const std::string& name) {
  for (const TRealOption& option : RealOptions)
    if (name == option.Name) return &option;
  return nullptr;
}

// A bound as a person writes it: 3600, 1e6, 1e15.
std::string BoundText(double bound) {
  std::string text = FormatGeneral(bound, 6);
  const std::size_t exponent = text.find("e+");
  if (exponent == std::string::npos) return text;
  const std::size_t digits = text.find_first_not_of('0', exponent + 2);
  return text.substr(0, exponent + 1) + text.substr(digits);
}

std::string RangeText(const TRealOption& option) {
  return option.LowIncluded ? "from " + BoundText(option.Low) + " to " + BoundText(option.High)
                            : "above " + BoundText(option.Low) + " and at most " + BoundText(option.High);
}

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
    {"--method", TValueKind::Text},       {"--style", TValueKind::Text},     {"--out", TValueKind::File},       {"--mesh", TValueKind::File},
    {"--diff", TValueKind::File},         {"--t", TValueKind::Text},         {"--fps", TValueKind::Number},
    {"--thickness", TValueKind::Number},  {"--frames", TValueKind::Number}, {"--alfa-step", TValueKind::Number},
    {"--max-visits", TValueKind::Number}, {"--colour", TValueKind::Text},   {"--threads", TValueKind::Number},
    {"--scene", TValueKind::File},        {"--save-scene", TValueKind::File},
    {"--levels", TValueKind::Text},       {"--count", TValueKind::Number},   {"--at", TValueKind::Number},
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

// Reads --t FROM:TO into the options; false for anything but two
// different numbers within MaxTSize.
bool ReadTRange(const std::string& value, TRenderOptions& options) {
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos) return false;
  double from = 0.0;
  double to = 0.0;
  const std::string fromText = value.substr(0, colon);
  const std::string toText = value.substr(colon + 1);
  // A blank field reads as 0 in the panel; here an end left out is a slip.
  if (IsBlank(fromText) || IsBlank(toText)) return false;
  if (!ReadNumber(fromText, from) || !ReadNumber(toText, to) || !IsTMotion(from, to)) return false;
  options.HasT = true;
  options.FromT = from;
  options.ToT = to;
  return true;
}

// Reads a whole number from `low` to `high`; false for anything else.
bool ReadWholeNumber(const std::string& value, int low, int high, int& number) {
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  return error == std::errc() && end == value.data() + value.size() && number >= low && number <= high;
}

// Sets the option that is no flag and no panel field to `value`; returns
// why the value is bad, empty when it is good.
std::string SetValue(const std::string& option, const std::string& value, TRenderOptions& options) {
  if (const TRealOption* real = RealOption(option); real != nullptr) {
    double number = 0.0;
    const bool inRange = ReadNumber(value, number) && (real->LowIncluded ? number >= real->Low : number > real->Low) &&
                         number <= real->High;
    if (!inRange) return option + " must be a number " + RangeText(*real) + ", not " + value;
    options.*real->Value = number;
    if (option == "--alfa-step") options.HasAlfaStep = true;
  } else if (option == "--method") {
    if (value != "layers" && value != "sort" && value != "depth" && value != "both" && value != "all" &&
        value != "none")
      return "--method must be layers, sort, depth, both, all or none, not " + value;
    options.Method = value;
  } else if (option == "--style") {
    if (value != "filled" && value != "lines") return "--style must be filled or lines, not " + value;
    options.Style = value;
  } else if (option == "--colour") {
    options.Colour = value;
  } else if (option == "--threads") {
    if (const std::string problem = ReadThreadCount(value, options.Threads); !problem.empty())
      return "--threads " + problem;
  } else if (option == "--mesh") {
    if (MeshFormatOf(value) == TMeshFormat::None) return "--mesh must name a .obj, .stl or .ply file, not " + value;
    options.MeshFile = value;
  } else if (option == "--diff") {
    if (PictureExtension(value) != ".png") return "--diff must name a .png file, not " + value;
    options.DiffFile = value;
  } else if (option == "--scene") {
    options.SceneFile = value;
  } else if (option == "--save-scene") {
    if (!IsSceneFileName(value)) return "--save-scene must name a .toml file, not " + value;
    options.SaveSceneFile = value;
  } else if (option == "--levels") {
    TLevelRequest& levels = options.Levels ? *options.Levels : options.Levels.emplace();
    levels.Formula = value;
  } else if (option == "--count") {
    int count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc() || end != value.data() + value.size() || count < 1 || count > MaxLevels)
      return "--count must be a whole number from 1 to " + std::to_string(MaxLevels) + ", not " + value;
    options.LevelCount = count;
    options.HasCount = true;
  } else if (option == "--at") {
    std::vector<double> values;
    if (!ReadNumberList(value, values) || values.size() > static_cast<std::size_t>(MaxLevels))
      return "--at must be from 1 to " + std::to_string(MaxLevels) + " numbers separated by commas, not " + value;
    options.LevelValues = values;
    options.HasAt = true;
  } else if (option == "--frames") {
    if (!ReadWholeNumber(value, 1, MaxFrames, options.Frames))
      return "--frames must be a whole number " + OptionRange(option) + ", not " + value;
  } else if (option == "--t") {
    if (!ReadTRange(value, options))
      return "--t must be FROM:TO, two different numbers " + OptionRange(option) + ", not " + value;
  } else if (option == "--fps") {
    if (!ReadWholeNumber(value, 1, TGifAnimation::MaxFramesPerSecond, options.FramesPerSecond))
      return "--fps must be a whole number " + OptionRange(option) + ", not " + value;
    options.HasFramesPerSecond = true;
  } else {
    // The picture's format is the extension's: a PNG is never written
    // under another name.
    if (PictureExtension(value).empty() && !IsAnimationFile(value))
      return "--out " + value + ": unknown extension, use .png, .svg, .pdf or .gif";
    options.OutFile = value;
  }
  return {};
}

// The level lines take their formula and either a count or the levels.
std::string LevelsProblem(TRenderOptions& options) {
  if (!options.Levels) {
    if (options.HasCount) return "--count needs --levels";
    if (options.HasAt) return "--at needs --levels";
    return {};
  }
  if (options.HasCount && options.HasAt) return "--levels takes --count or --at, not both";
  if (!options.HasCount && !options.HasAt) return "--levels needs --count or --at";
  options.Levels->Count = options.HasCount ? options.LevelCount : 0;
  options.Levels->Values = options.LevelValues;
  return {};
}

// The options that only mean something beside others, and the method a
// run takes when none is given.
std::string CombinationProblem(TRenderOptions& options) {
  if (options.Thickness > 0 && options.MeshFile.empty()) return "--thickness needs --mesh";
  if (options.HasAlfaStep && options.Frames == 0) return "--alfa-step needs --frames";
  if (options.HasT && options.Frames == 0) return "--t needs --frames";
  // T moves from one end to the other: it takes two frames at the least.
  if (options.HasT && options.Frames == 1) return "--t needs --frames 2 or more, one frame for each end";
  const bool animation = IsAnimationFile(options.OutFile);
  if (animation && options.Frames == 0) return "--out " + options.OutFile + ": a GIF animation needs --frames";
  if (options.HasFramesPerSecond && !animation) return "--fps needs --out FILE.gif";
  // An animation is written whole or not at all.
  if (options.Partial && animation) return "--partial takes no .gif: an animation is written whole or not at all";
  if (options.Partial && options.OutFile.empty()) return "--partial needs --out";
  if (!options.DiffFile.empty() && options.Method != "all") return "--diff needs --method all";
  if (!options.DiffFile.empty() && options.Frames > 0) return "--diff takes no --frames";
  if (const std::string problem = LevelsProblem(options); !problem.empty()) return problem;
  if (options.Style == "lines") {
    // The line drawing is a method of its own, in black.
    if (!options.Method.empty()) return "--style lines draws by its own method and takes no --method";
    if (options.Colour) return "--style lines draws in black and takes no --colour";
    if (options.Light) return "--style lines draws in black and takes no --light";
    if (options.ColourKey) return "--style lines draws in black and takes no --colour-key";
    options.Method = "lines";
    return {};
  }
  // A mesh alone is written without painting.
  if (options.Method.empty())
    options.Method = !options.MeshFile.empty() && options.OutFile.empty() && options.Frames == 0 ? "none" : "sort";
  // Beside the three runs, only Depth's pixels are kept for --out, as for
  // the marked differences.
  if (options.Method == "all" && !options.OutFile.empty() && PictureExtension(options.OutFile) != ".png" &&
      !animation)
    return "--method " + options.Method + " paints pixels only, so its --out must be a .png file, not " +
           options.OutFile;
  if (options.Method == "none") {
    if (options.MeshFile.empty()) return "--method none paints nothing and needs --mesh";
    if (!options.OutFile.empty()) return "--method none paints nothing, so it takes no --out";
    if (options.Frames > 0) return "--method none paints nothing, so it takes no --frames";
  }
  return {};
}

}  // namespace

bool ReadNumberList(const std::string& text, std::vector<double>& values) {
  values.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    double value = 0.0;
    if (IsBlank(item) || !ReadNumber(item, value)) return false;
    values.push_back(value);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

std::string OptionRange(const std::string& option) {
  if (option == "--frames") return "from 1 to " + std::to_string(MaxFrames);
  if (option == "--fps") return "from 1 to " + std::to_string(TGifAnimation::MaxFramesPerSecond);
  if (option == "--t") return "from " + BoundText(-MaxTSize) + " to " + BoundText(MaxTSize);
  const TRealOption* real = RealOption(option);
  return real != nullptr ? RangeText(*real) : std::string();
}

double FrameT(const TRenderOptions& options, int frame) {
  return MovedT(options.FromT, options.ToT, frame, options.Frames);
}

std::string ParseOptions(const std::vector<std::string>& arguments, TRenderOptions& options) {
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
    const TValueKind kind = ValueKind(option);
    if (kind == TValueKind::None) return "unknown option " + option;
    if (!hasValue) {
      if (i + 1 >= arguments.size()) return "option " + option + " needs a value";
      value = arguments[++i];
    }
    if (const std::string problem = ValueProblem(option, kind, value); !problem.empty()) return problem;
    // Panel fields keep the panel's own rules: the run reads them as the
    // panel reads its fields, and reports what it cannot read.
    if (const TPanelField* field = FieldOption(option); field != nullptr) {
      FieldText(options.Texts, field->Text) = value;
      options.GivenFields.push_back(field);
    } else if (const std::string problem = SetValue(option, value, options); !problem.empty()) {
      return problem;
    }
  }
  return CombinationProblem(options);
}
