// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>

#include "graphics/ColourMap.h"
#include "render/Colouring.h"
#include "render/Light.h"
#include "RunFixture.h"

namespace {

using TRgb = std::tuple<int, int, int>;

TRgb Rgb(TColour colour) { return {colour.Red, colour.Green, colour.Blue}; }

TColour Darker(TColour colour) {
  // Rounds each channel times BackShare to the nearest integer: adding 0.5 before the cast
  // truncates 127.5 to 128, not 127. This gives the colour the tests expect on a facet's back.
  const auto scaled = [](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * BackShare + 0.5); };
  return {scaled(colour.Red), scaled(colour.Green), scaled(colour.Blue)};
}

// The relative luminance of an sRGB colour.
double Luminance(TColour colour) {
  // The standard sRGB decoding: a straight line up to 0.04045, the 2.4 power curve above it. Since
  // the weights sum to 1, white gives 1 and black 0.
  const auto linear = [](std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) + 0.0722 * linear(colour.Blue);
}

TEST(ColourMap, RunsFromDarkToLightAndKeepsItsEndsBeyondThem) {
  // Luminance must never fall from one entry to the next, so the map reads as one ramp from dark
  // to light.
  for (std::size_t i = 1; i < ColourMapTable.size(); ++i)
    EXPECT_GE(Luminance(ColourMapTable[i]), Luminance(ColourMapTable[i - 1])) << "entry " << i;
  // A dark blue-violet and a light yellow, far apart in lightness.
  EXPECT_LT(Luminance(ColourMapTable.front()), 0.05);
  EXPECT_GT(Luminance(ColourMapTable.back()), 0.7);
  // Each t expects the entry t * 255 rounded to nearest. For example, 0.5 gives 127.5 and so 128,
  // and 1/510 gives 0.5 and so 1. Values beyond 0 or 1 clamp to that end, and NaN lands on the
  // first entry.
  const std::pair<double, std::size_t> cases[] = {
      {0.0, 0},
      {1.0, 255},
      {0.5, 128},
      {-3.0, 0},
      {7.0, 255},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1.0 / 510, 1},  // half an entry rounds up
  };
  for (const auto& [t, entry] : cases) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Rgb(MapColour(t)), Rgb(ColourMapTable[entry]));
  }
}

TEST(Colouring, SpreadsTheRangeOverTheMapWithTheBackDarker) {
  TRunParameters parameters;
  parameters.RovColour = "s";
  TColouring colouring(parameters);
  ASSERT_TRUE(colouring.On());
  // Include is called out of order, so the range must be the smallest and largest seen, here -1 to
  // 3. Then 1 lies halfway (entry 128), 0 a quarter in (63.75, so 64), and 5 clamps to 255.
  for (const double value : {3.0, -1.0, 1.0}) colouring.Include(value);
  const std::pair<double, std::size_t> cases[] = {{-1.0, 0}, {3.0, 255}, {1.0, 128}, {0.0, 64}, {5.0, 255}};
  for (const auto& [value, entry] : cases) {
    SCOPED_TRACE(value);
    const TFacetColours colours = colouring.Colours(value);
    EXPECT_EQ(Rgb(colours.Front), Rgb(ColourMapTable[entry]));
    EXPECT_EQ(Rgb(colours.Back), Rgb(Darker(ColourMapTable[entry])));
  }
}

TEST(Colouring, ARangeOfOneValueOrOfTheWholeDoubleRangeNeedsNoDivisionThatFails) {
  TRunParameters parameters;
  // A range of one value has width zero; the cases expect the middle entry rather than a division
  // by that width.
  parameters.RovColour = "1";
  TColouring constant(parameters);
  constant.Include(1.0);
  constant.Include(1.0);
  EXPECT_EQ(Rgb(constant.Colours(1.0).Front), Rgb(ColourMapTable[128]));

  // Here max minus -max overflows to infinity as a double. The ends and zero must still land on
  // the first entry, the last entry and the middle.
  TColouring huge(parameters);
  const double largest = std::numeric_limits<double>::max();
  huge.Include(-largest);
  huge.Include(largest);
  EXPECT_EQ(Rgb(huge.Colours(largest).Front), Rgb(ColourMapTable.back()));
  EXPECT_EQ(Rgb(huge.Colours(-largest).Front), Rgb(ColourMapTable.front()));
  EXPECT_EQ(Rgb(huge.Colours(0.0).Front), Rgb(ColourMapTable[128]));

  // Default parameters carry no colour formula, so the colouring is off.
  EXPECT_FALSE(TColouring(TRunParameters{}).On());
}

class TColouredRun : public TRunFixture {
protected:
  // Gives the fault text if there is one, else the last error box the host showed, else an empty
  // string.
  std::string Run(bool sort) {
    const std::string fault = sort ? RunSort() : RunLayers();
    return fault.empty() ? Host.Errors.empty() ? "" : Host.Errors.back() : fault;
  }

  // The colours of the painted facets: neither background nor edge.
  std::set<TRgb> FacetColours() const {
    std::set<TRgb> colours;
    for (int y = 0; y < View.Image.Height(); ++y) {
      for (int x = 0; x < View.Image.Width(); ++x) {
        // Each pixel is three bytes in blue, green, red order, reversed here into the tuple's red,
        // green, blue.
        const std::uint8_t* pixel = View.Image.ScanLine(y) + 3 * x;
        const TRgb rgb{pixel[2], pixel[1], pixel[0]};
        if (rgb != Rgb(BackgroundColour) && rgb != Rgb(EdgeColour)) colours.insert(rgb);
      }
    }
    return colours;
  }
};

TEST_F(TColouredRun, ColoursTheDefaultTorusByHeightInBothMethods) {
  std::set<TRgb> front;
  std::set<TRgb> back;
  // Every map colour and its darker back twin, so each painted facet can be checked to be one of
  // the two.
  for (const TColour colour : ColourMapTable) {
    front.insert(Rgb(colour));
    back.insert(Rgb(Darker(colour)));
  }
  Colour = "2*sin(s)";
  for (const bool sort : {true, false}) {
    SCOPED_TRACE(sort ? "Sort" : "Layers");
    ASSERT_EQ(Run(sort), "");
    const std::set<TRgb> colours = FacetColours();
    long fronts = 0;
    long backs = 0;
    for (const TRgb& colour : colours) {
      EXPECT_TRUE(front.contains(colour) || back.contains(colour));
      fronts += front.contains(colour);
      backs += back.contains(colour);
    }
    // The height depends on s alone, whose 21 values give at most 21
    // shades; most of them are seen from both sides, the map's two ends
    // among them: the lowest grid point (z = -2, s = 3 pi / 2) and the
    // highest (s = 6.28) are in view.
    EXPECT_GE(fronts, 10);
    EXPECT_GE(backs, 10);
    // At most 21 front shades and 21 back shades.
    EXPECT_LE(fronts + backs, 42);
    EXPECT_TRUE(colours.contains(Rgb(ColourMapTable.front())) || colours.contains(Rgb(Darker(ColourMapTable.front()))));
    EXPECT_TRUE(colours.contains(Rgb(ColourMapTable.back())) || colours.contains(Rgb(Darker(ColourMapTable.back()))));
  }
}

TEST_F(TColouredRun, AConstantFormulaTakesTheMiddleOfTheMap) {
  Colour = "3";
  for (const bool sort : {true, false}) {
    SCOPED_TRACE(sort ? "Sort" : "Layers");
    ASSERT_EQ(Run(sort), "");
    EXPECT_EQ(FacetColours(), (std::set<TRgb>{Rgb(ColourMapTable[128]), Rgb(Darker(ColourMapTable[128]))}));
  }
}

TEST_F(TColouredRun, TheLightScalesTheMapColours) {
  Colour = "2*sin(s)";
  for (const bool sort : {true, false}) {
    SCOPED_TRACE(sort ? "Sort" : "Layers");
    Light = false;
    ASSERT_EQ(Run(sort), "");
    // The unlit image is kept as the reference the lit run is measured against.
    const TImage unlit = View.Image;
    Light = true;
    ASSERT_EQ(Run(sort), "");
    // Every lit pixel is its unlit colour scaled by one factor from the
    // ambient share to 1, where the two paint the same facet (the outline
    // may differ nowhere: the light changes no pixel's place).
    long checked = 0;
    for (int y = 0; y < View.Image.Height(); ++y) {
      for (int x = 0; x < View.Image.Width(); ++x) {
        const std::uint8_t* lit = View.Image.ScanLine(y) + 3 * x;
        const std::uint8_t* flat = unlit.ScanLine(y) + 3 * x;
        // Black and background pixels must come out unchanged. For the rest the largest channel,
        // being the least hurt by rounding, gives the scale factor.
        const int largest = std::max({flat[0], flat[1], flat[2]});
        if (largest == 0 || (flat[0] == BackgroundColour.Blue && flat[1] == BackgroundColour.Green &&
                             flat[2] == BackgroundColour.Red)) {
          EXPECT_TRUE(std::equal(lit, lit + 3, flat));
          continue;
        }
        const int channel = flat[0] == largest ? 0 : flat[1] == largest ? 1 : 2;
        const double factor = lit[channel] / static_cast<double>(largest);
        // The 0.02 allows for rounding of 8-bit channels at the dark end of the light.
        EXPECT_GE(factor, AmbientShare - 0.02);
        EXPECT_LE(factor, 1.0);
        // Scaling every channel of the unlit pixel by the one factor must land within one unit of
        // the lit pixel.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(flat[c] * factor, lit[c], 1.0);
        ++checked;
      }
    }
    EXPECT_GT(checked, 10000);
  }
}

struct TFailingCase {
  const char* Name;
  const char* Colour;
  const char* RovX;
  const char* Text;
  const char* Formula;
};

TEST_F(TColouredRun, AFailingColourFormulaGivesTheLanguagesMessageNamingIt) {
  // Text is the expected message from the expression language, and Formula is the labelled formula
  // the outcome names as failing. When the surface's x formula fails as well, x is named instead
  // of the colour.
  const TFailingCase cases[] = {
      {"fails on the grid", "sqrt(s-5)", nullptr, "Záporný argument odmocniny", "colour(r,s) = sqrt(s-5)"},
      {"not well formed", "2*(s", nullptr, "Chybny vyraz", "colour(r,s) = 2*(s"},
      {"an operator without its operand", "2*", nullptr, "Chybný výraz", "colour(r,s) = 2*"},
      {"bad number", "1..5", nullptr, "Chybne cislo", "colour(r,s) = 1..5"},
      {"empty", "", nullptr, "Chybny vyraz", "colour(r,s) = "},
      {"operands side by side", "2pi", nullptr, "Chybný výraz", "colour(r,s) = 2pi"},
      // The surface's formulas come first, at a point and when compiled.
      {"x fails at the same point", "sqrt(s-5)", "sqrt(s-5)", "Záporný argument odmocniny",
       "x(r,s) = sqrt(s-5)"},
      {"x is not well formed either", "2*(s", "(", "Chybny vyraz", "x(r,s) = ("},
  };
  for (const TFailingCase& c : cases) {
    for (const bool sort : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (sort ? ", Sort" : ", Layers"));
      // Texts is reset for each case, so a RovX set by an earlier case cannot carry over.
      Texts = TPanelTexts{};
      if (c.RovX != nullptr) Texts.Surface.RovX = c.RovX;
      Colour = c.Colour;
      const TRunOutcome outcome = TRunFixture::Run(sort ? TRunMethod::Sort : TRunMethod::Layers);
      EXPECT_EQ(outcome.Kind, TOutcomeKind::Message);
      EXPECT_EQ(outcome.Text, c.Text);
      EXPECT_EQ(outcome.Formula, c.Formula);
      // The error box names the colour formula, which no field shows.
      ASSERT_FALSE(Host.Errors.empty());
      // When x fails, the box shows the message alone. When the colour formula fails, the formula
      // follows on a new line, since no field shows it.
      EXPECT_EQ(Host.Errors.back(), c.RovX != nullptr ? std::string(c.Text) : c.Text + ("\n" + std::string(c.Formula)));
    }
  }
}

// The stats hold the range a coloured run spreads over the map, the same
// for both methods; a run in the two flat colours has none, nor has one
// that ends before its first walk over the grid does.
TEST_F(TColouredRun, TheStatsHoldTheColourRange) {
  struct TRangeCase {
    const char* Colour;
    double Min;
    double Max;
  };
  // The default grid: r from 0 to 6.28, s from 3.14 to 6.28.
  const TRangeCase cases[] = {
      {"s", 3.14, 6.28}, {"-2*s", -12.56, -6.28}, {"r*s", 0.0, 6.28 * 6.28}, {"7", 7.0, 7.0},
  };
  for (const TRangeCase& c : cases) {
    for (const bool sort : {true, false}) {
      SCOPED_TRACE(std::string(c.Colour) + (sort ? ", Sort" : ", Layers"));
      Colour = c.Colour;
      ASSERT_EQ(Run(sort), "");
      ASSERT_TRUE(Stats().ColourMin.has_value());
      ASSERT_TRUE(Stats().ColourMax.has_value());
      EXPECT_NEAR(*Stats().ColourMin, c.Min, 1e-9);
      EXPECT_NEAR(*Stats().ColourMax, c.Max, 1e-9);
    }
  }
  for (const bool sort : {true, false}) {
    SCOPED_TRACE(sort ? "Sort" : "Layers");
    // Run returns the last error box when there is no fault, so a box left from an earlier run
    // would read as a failure here.
    Host.Errors.clear();
    Colour.reset();
    ASSERT_EQ(Run(sort), "");
    EXPECT_FALSE(Stats().ColourMin.has_value());
    EXPECT_FALSE(Stats().ColourMax.has_value());
    Colour = "sqrt(s-5)";
    // With s from 3.14 to 6.28, sqrt(s-5) fails on the grid. The run's result is not checked here,
    // only that it leaves no range.
    Run(sort);
    EXPECT_FALSE(Stats().ColourMin.has_value());
    EXPECT_FALSE(Stats().ColourMax.has_value());
  }
}

TEST_F(TColouredRun, AColourFormulaBeyondTheDoubleRangeFaults) {
  // For s at least 3.14, exp(1000*s) is far beyond the largest double, so the run ends as a fault
  // rather than a message.
  Colour = "exp(1000*s)";
  for (const bool sort : {true, false}) {
    SCOPED_TRACE(sort ? "Sort" : "Layers");
    const TRunOutcome outcome = TRunFixture::Run(sort ? TRunMethod::Sort : TRunMethod::Layers);
    EXPECT_EQ(outcome.Kind, TOutcomeKind::Fault);
    EXPECT_EQ(outcome.Text, "Floating point overflow");
  }
}

}  // namespace
