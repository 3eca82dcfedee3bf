// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "render/PanelFields.h"
#include "tools/RenderTool.h"

// The man page of vantora-render must describe exactly the options its
// --help lists: each option of one is in the other, with the same value
// word, and the man page's paragraph for it opens with the help's line
// (default included), after which it may explain more.

namespace {

struct TOptionEntry {
  std::string Name;
  std::string Value;
  std::string Text;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t first = 0) {
  std::string joined;
  for (std::size_t i = first; i < words.size(); ++i) joined += (joined.empty() ? "" : " ") + words[i];
  return joined;
}

// Options in the help start at column 2 with "--"; the description follows
// after a gap of two blanks and may go on in deeper indented lines.
std::vector<TOptionEntry> HelpOptions(const std::string& help) {
  std::vector<TOptionEntry> options;
  bool inOption = false;
  for (const std::string& line : Lines(help)) {
    if (line.rfind("  --", 0) == 0) {
      const std::size_t gap = line.find("  ", 2);
      const std::vector<std::string> tag = Words(line.substr(0, gap));
      options.push_back({tag[0], tag.size() > 1 ? tag[1] : "",
                         gap == std::string::npos ? "" : JoinWords(Words(line.substr(gap)))});
      inOption = true;
    } else if (inOption && line.rfind("        ", 0) == 0) {
      options.back().Text = JoinWords({options.back().Text, JoinWords(Words(line))});
    } else {
      inOption = false;
    }
  }
  return options;
}

// Plain text of a line of man(7) source: the font and hyphen escapes go, and
// the arguments of a font macro are joined (with blanks only by .B and .I).
std::string ManText(const std::string& line) {
  std::string text = line;
  const bool isMacro = !text.empty() && text[0] == '.';
  bool joinWithBlanks = true;
  if (isMacro) {
    const std::size_t blank = text.find(' ');
    const std::string macro = text.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
    text = blank == std::string::npos ? "" : text.substr(blank + 1);
    joinWithBlanks = macro == "B" || macro == "I";
  }
  std::string plain;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char escape = text[++i];
      if (escape == 'f' && i + 1 < text.size()) {
        ++i;
      } else if (escape == 'e') {
        plain += '\\';
      } else if (escape != '&') {
        plain += escape;
      }
    } else if (c == '"' && isMacro) {
      quoted = !quoted;
    } else if (c != ' ' || quoted || joinWithBlanks) {
      plain += c;
    }
  }
  return plain;
}

const std::set<std::string> FontMacros = {"B", "I", "BI", "BR", "IB", "IR", "RB", "RI"};

// The tagged paragraphs (.TP) of the OPTIONS section whose tag is an option.
std::vector<TOptionEntry> ManOptions(const std::string& page) {
  const std::vector<std::string> lines = Lines(page);
  std::vector<TOptionEntry> options;
  bool inSection = false;
  bool inOption = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool isRequest = !line.empty() && line[0] == '.';
    const std::string request = isRequest ? line.substr(1, line.find(' ') - 1) : "";
    if (request == "SH") {
      inSection = Words(ManText(line)) == std::vector<std::string>{"OPTIONS"};
      inOption = false;
    } else if (!inSection) {
      continue;
    } else if (request == "TP" && i + 1 < lines.size()) {
      const std::vector<std::string> tag = Words(ManText(lines[++i]));
      inOption = !tag.empty() && tag[0].rfind("--", 0) == 0;
      if (inOption) options.push_back({tag[0], tag.size() > 1 ? JoinWords(tag, 1) : "", ""});
    } else if (request == "SS" || request == "PP" || request == "LP" || request == "P" || request == "IP") {
      inOption = false;
    } else if (inOption && (!isRequest || FontMacros.count(request) != 0)) {
      options.back().Text = JoinWords({options.back().Text, JoinWords(Words(ManText(line)))});
    }
  }
  return options;
}

// Every way the man page falls short of the help, one sentence each.
std::vector<std::string> Differences(const std::string& help, const std::string& page) {
  std::map<std::string, TOptionEntry> manByName;
  for (const TOptionEntry& entry : ManOptions(page)) manByName[entry.Name] = entry;
  std::vector<std::string> differences;
  for (const TOptionEntry& helpEntry : HelpOptions(help)) {
    const auto found = manByName.find(helpEntry.Name);
    if (found == manByName.end()) {
      differences.push_back(helpEntry.Name + " is in --help but not in the man page");
      continue;
    }
    const TOptionEntry& manEntry = found->second;
    if (manEntry.Value != helpEntry.Value)
      differences.push_back(helpEntry.Name + " takes \"" + helpEntry.Value + "\" in --help but \"" +
                            manEntry.Value + "\" in the man page");
    if (manEntry.Text.rfind(helpEntry.Text, 0) != 0)
      differences.push_back(helpEntry.Name + " reads \"" + helpEntry.Text + "\" in --help but \"" +
                            manEntry.Text + "\" in the man page");
    manByName.erase(found);
  }
  for (const auto& [name, entry] : manByName)
    differences.push_back(name + " is in the man page but not in --help");
  return differences;
}

// The exit codes the help lists under "Exit status:", each on a line of its
// own: "  130  interrupted".
std::set<std::string> HelpExitCodes(const std::string& help) {
  std::set<std::string> codes;
  bool inSection = false;
  for (const std::string& line : Lines(help)) {
    if (line == "Exit status:") {
      inSection = true;
    } else if (inSection && line.size() > 2 && line.rfind("  ", 0) == 0 && std::isdigit(static_cast<unsigned char>(line[2]))) {
      codes.insert(Words(line)[0]);
    }
  }
  return codes;
}

// The tags of the tagged paragraphs of the man page's EXIT STATUS section.
std::set<std::string> ManExitCodes(const std::string& page) {
  const std::vector<std::string> lines = Lines(page);
  std::set<std::string> codes;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(".SH", 0) == 0) {
      inSection = lines[i] == ".SH EXIT STATUS";
    } else if (inSection && lines[i] == ".TP" && i + 1 < lines.size()) {
      const std::vector<std::string> tag = Words(ManText(lines[++i]));
      if (!tag.empty()) codes.insert(tag[0]);
    }
  }
  return codes;
}

std::string RenderToolHelp() {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunRenderTool({"--help"}, out, err), 0) << err.str();
  return out.str();
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ManPage, DescribesExactlyTheOptionsOfHelp) {
  const std::string help = RenderToolHelp();
  const std::string page = FileText(VANTORA_MAN_PAGE);
  ASSERT_FALSE(page.empty()) << "cannot read " << VANTORA_MAN_PAGE;
  // With no option found in the help, the comparison below would pass on
  // any page.
  ASSERT_FALSE(HelpOptions(help).empty()) << help;

  for (const std::string& difference : Differences(help, page)) ADD_FAILURE() << difference;
}

// Each panel field's option is in the man page with the field's help line and
// the panel's default, straight from the table of fields, so that a field
// the usage leaves out is missed here too.
TEST(ManPage, DescribesEveryPanelFieldFromTheTable) {
  const std::vector<TOptionEntry> options = ManOptions(FileText(VANTORA_MAN_PAGE));
  for (const TPanelField& field : PanelFields) {
    SCOPED_TRACE(field.Option);
    const auto entry = std::find_if(options.begin(), options.end(),
                                    [&](const TOptionEntry& option) { return option.Name == field.Option; });
    ASSERT_NE(entry, options.end()) << "not in the man page";
    const std::string line = std::string(field.Help) + " [" + field.Default + "]";
    EXPECT_EQ(entry->Text.rfind(line, 0), 0u) << "reads \"" << entry->Text << "\", not \"" << line << "\"";
  }
}

// Every exit code --help lists is explained in the man page, and no other.
TEST(ManPage, ListsExactlyTheExitCodesOfHelp) {
  const std::string help = RenderToolHelp();
  const std::set<std::string> helpCodes = HelpExitCodes(help);
  EXPECT_EQ(helpCodes, (std::set<std::string>{"0", "1", "2", "130"})) << help;
  EXPECT_EQ(ManExitCodes(FileText(VANTORA_MAN_PAGE)), helpCodes);
}

// The man page shows what --version prints, line by line.
TEST(ManPage, ShowsWhatVersionPrints) {
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunRenderTool({"--version"}, out, err), 0) << err.str();
  const std::vector<std::string> printed = Lines(out.str());
  ASSERT_EQ(printed.size(), 3u) << out.str();
  const std::vector<TOptionEntry> options = ManOptions(FileText(VANTORA_MAN_PAGE));
  const auto entry = std::find_if(options.begin(), options.end(),
                                  [](const TOptionEntry& option) { return option.Name == "--version"; });
  ASSERT_NE(entry, options.end()) << "--version is not in the man page";
  for (const std::string& line : printed)
    EXPECT_NE(entry->Text.find(JoinWords(Words(line))), std::string::npos)
        << "\"" << line << "\" is not in \"" << entry->Text << "\"";
}

// Small pages in the man page's own style, checked against one help text:
// each drift is named, and explanations after the help's line are allowed.
TEST(ManPage, ComparisonNamesEachDrift) {
  const std::string help =
      "Usage: tool [OPTION VALUE]...\n"
      "Run:\n"
      "  --method NAME    layers or sort             [sort]\n"
      "  --out FILE.png   write the picture; it is written also when\n"
      "                   the run ends on a message\n"
      "  --stats          print one JSON line\n";
  const std::string matching =
      ".SH OPTIONS\n.SS Run\n"
      ".TP\n.BI \\-\\-method \" NAME\"\nlayers or sort [sort]\n.br\nLayers sweeps slabs.\n"
      ".TP\n.BI \\-\\-out \" FILE.png\"\n"
      "write the picture; it is written also when the run\nends on a message\n"
      ".TP\n.B \\-\\-stats\nprint one JSON line\n"
      ".SH EXIT STATUS\n.TP\n.B \\-\\-stats\nnot an option paragraph\n";
  struct TCase {
    const char* Edit;
    std::string From;
    std::string To;
    std::vector<std::string> Expected;
  };
  const std::vector<TCase> cases = {
      {"nothing changed", "", "", {}},
      {"a value left out of the method's line", "layers or sort [sort]", "layers or sort",
       {"--method reads \"layers or sort [sort]\" in --help but "
        "\"layers or sort Layers sweeps slabs.\" in the man page"}},
      {"another value word", "\" FILE.png\"", "\" FILE\"",
       {"--out takes \"FILE.png\" in --help but \"FILE\" in the man page"}},
      {"an option dropped", ".TP\n.B \\-\\-stats\nprint one JSON line\n", "",
       {"--stats is in --help but not in the man page"}},
      {"an option that --help does not know", ".B \\-\\-stats\n", ".B \\-\\-statistics\n",
       {"--stats is in --help but not in the man page",
        "--statistics is in the man page but not in --help"}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Edit);
    std::string page = matching;
    if (!test.From.empty()) page.replace(page.find(test.From), test.From.size(), test.To);
    EXPECT_EQ(Differences(help, page), test.Expected);
  }
}

}  // namespace
