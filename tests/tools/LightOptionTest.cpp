// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ToolRun.h"

namespace {

// Prefixes each name with "light_" so these pictures get file names apart from those of other
// tests.
std::string Picture(const std::string& name, std::vector<std::string> arguments) {
  return PictureBytes("light_" + name + ".png", std::move(arguments));
}

TEST(LightOption, ShadesBothMethodsTheSameWayEveryTime) {
  for (const char* method : {"sort", "layers"}) {
    SCOPED_TRACE(method);
    const std::string flat = Picture("flat", {"--method", method});
    const std::string lit = Picture("lit", {"--method", method, "--light"});
    // The same options in the other order must give byte-identical output.
    const std::string again = Picture("again", {"--light", "--method", method});
    EXPECT_NE(lit, flat);
    EXPECT_EQ(lit, again) << "the same command gives the same bytes";
  }
  // --light is a flag, so a value attached with = is refused.
  ExpectRefused({{"--light=yes"}, "option --light takes no value"});
}

}  // namespace
