// What the tool writes on a terminal: echoed input with its control
// characters escaped, and the line of the progress meter.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/EscapedText.h"
#include "tools/ProgressMeter.h"

namespace {

TEST(EscapedText, ShowsControlCharactersAndBrokenUtf8AsEscapes) {
  struct TCase {
    std::string Text;
    std::string Shown;
  };
  const TCase cases[] = {
      {"sin(r)*(4+2*cos(s))", "sin(r)*(4+2*cos(s))"},
      {"r\x1b[2J", "r\\e[2J"},
      {"r\n+s", "r\\n+s"},
      {"40\r", "40\\r"},
      {"a\tb", "a\\tb"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x07\x7f", "\\x07\\x7F"},
      // Czech messages and file names pass as they are.
      {"Dělení nulou", "Dělení nulou"},
      {"\xF0\x9F\x99\x82", "\xF0\x9F\x99\x82"},
      // A C1 control in UTF-8 (U+009B, the one-byte CSI), a lone byte, a cut
      // character, an overlong slash and a surrogate.
      {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},
      {"\xFF", "\\xFF"},
      {"\xC3", "\\xC3"},
      {"\xC0\xAF", "\\xC0\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Shown);
    EXPECT_EQ(EscapedText(item.Text), item.Shown);
  }
}

TEST(ProgressLine, GivesTheFractionTheTimeSoFarAndAnEstimate) {
  EXPECT_EQ(ProgressLine("Layers", 0.0, 1.2), "Layers: 0% done, 0:01 elapsed");
  EXPECT_EQ(ProgressLine("Layers", 0.25, 10), "Layers: 25% done, 0:10 elapsed, about 0:30 left");
  EXPECT_EQ(ProgressLine("Sort", 0.999, 3725), "Sort: 99% done, 1:02:05 elapsed, about 0:04 left");
  EXPECT_EQ(ProgressLine("Layers", 0.5, 754), "Layers: 50% done, 12:34 elapsed, about 12:34 left");
}

// Nothing in the first second, then at most ten lines a second, each drawn
// over the last; Clear removes the line only if one was drawn.
TEST(ProgressMeter, ShowsOnlyRunsOverASecondAndRedrawsInPlace) {
  std::ostringstream terminal;
  TProgressMeter meter(terminal);
  meter.Start("Layers");
  meter.Show(0.5, 0.9);
  meter.Clear();
  EXPECT_EQ(terminal.str(), "");

  meter.Start("Layers");
  meter.Show(0.5, 1.0);
  meter.Show(0.55, 1.05);
  meter.Show(0.6, 1.2);
  meter.Clear();
  EXPECT_EQ(terminal.str(),
            "\r\x1b[KLayers: 50% done, 0:01 elapsed, about 0:01 left"
            "\r\x1b[KLayers: 60% done, 0:01 elapsed, about 0:01 left"
            "\r\x1b[K");
}

}  // namespace
