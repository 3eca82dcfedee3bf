// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ToolRun.h"

namespace {

// The colour_ prefix keeps these file names apart from other tests' pictures.
std::string Picture(const std::string& name, std::vector<std::string> arguments) {
  return PictureBytes("colour_" + name + ".png", std::move(arguments));
}

TEST(ColourOption, ColoursBothMethodsTheSameWayEveryTimeWithAndWithoutLight) {
  for (const char* method : {"sort", "layers"}) {
    SCOPED_TRACE(method);
    // Each method is checked on its own, and its pictures are compared only with one another.
    const std::string flat = Picture("flat", {"--method", method});
    const std::string coloured = Picture("coloured", {"--method", method, "--colour", "2*sin(s)"});
    // The --colour=VALUE form and a different option order must give the same bytes as the first
    // command.
    const std::string again = Picture("again", {"--colour=2*sin(s)", "--method", method});
    const std::string lit = Picture("lit", {"--method", method, "--colour", "2*sin(s)", "--light"});
    const std::string litAgain = Picture("lit_again", {"--light", "--method", method, "--colour", "2*sin(s)"});
    // These show that a colour formula, and light on top of it, each change the picture.
    EXPECT_NE(coloured, flat);
    EXPECT_NE(lit, coloured);
    EXPECT_EQ(coloured, again) << "the same command gives the same bytes";
    EXPECT_EQ(lit, litAgain) << "the same command gives the same bytes";
  }
}

struct TColourFailure {
  std::vector<std::string> Arguments;
  const char* Err;
};

TEST(ColourOption, AFailingColourFormulaIsPrintedWithItsName) {
  // Each expected error is the evaluator's message, then "in colour(r,s) = " and the formula as
  // given; the escape byte 0x1b is printed as \e.
  const TColourFailure cases[] = {
      {{"--colour", "sqrt(s-5)"}, "Záporný argument odmocniny\nin colour(r,s) = sqrt(s-5)\n"},
      {{"--colour", "sin (s)"}, "Chybny vyraz\nin colour(r,s) = sin (s)\n"},
      {{"--method", "layers", "--colour", "ln(s-5)"}, "Nepřípustný argument logaritmu\nin colour(r,s) = ln(s-5)\n"},
      {{"--colour", "2*sin(s\x1b"}, "Chybny vyraz\nin colour(r,s) = 2*sin(s\\e\n"},
  };
  for (const TColourFailure& c : cases) {
    SCOPED_TRACE(c.Err);
    const TToolRun run = RunTool(c.Arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, c.Err);
  }
  // A missing value, and a value that is another option, are both refused.
  ExpectRefused({{"--colour"}, "option --colour needs a value"});
  ExpectRefused({{"--colour", "--light"}, "option --colour needs a value, not the option --light"});
}

}  // namespace
