#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ToolRun.h"

namespace {

std::string Picture(const std::string& name, std::vector<std::string> arguments) {
  const std::string path = TemporaryPath("light_" + name + ".png").string();
  arguments.insert(arguments.end(), {"--out", path});
  const TToolRun run = RunTool(arguments);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(LightOption, ShadesBothMethodsTheSameWayEveryTime) {
  for (const char* method : {"sort", "layers"}) {
    SCOPED_TRACE(method);
    const std::string flat = Picture("flat", {"--method", method});
    const std::string lit = Picture("lit", {"--method", method, "--light"});
    const std::string again = Picture("again", {"--light", "--method", method});
    EXPECT_NE(lit, flat);
    EXPECT_EQ(lit, again) << "the same command gives the same bytes";
  }
  ExpectRefused({{"--light=yes"}, "option --light takes no value"});
}

}  // namespace
