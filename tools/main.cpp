#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "tools/RenderTool.h"

int main(int argc, char** argv) {
  // The user's locale, as any program takes it; the numbers the tool reads and
  // writes keep "." as their point whatever it says.
  std::setlocale(LC_ALL, "");
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunRenderTool(arguments, std::cout, std::cerr);
}
