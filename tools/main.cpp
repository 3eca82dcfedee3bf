#include <iostream>
#include <string>
#include <vector>

#include "tools/RenderTool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunRenderTool(arguments, std::cout, std::cerr);
}
