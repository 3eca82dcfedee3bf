#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/RenderTool.h"

int main(int argc, char** argv) {
  // The user's locale, as any program takes it; the numbers the tool reads and
  // writes keep "." as their point whatever it says.
  std::setlocale(LC_ALL, "");
  // Beyond a file size limit (ulimit -f) a write then fails with a reason,
  // which leaves the old picture as it was, rather than ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunRenderTool(arguments, std::cout, std::cerr);
}
