// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "tools/RenderTool.h"
#include "tools/VectorWriter.h"

namespace {

// Set by the interrupt handler, read by the run at each repaint.
volatile std::sig_atomic_t Interrupted = 0;

// The first Ctrl+C asks the run to stop at its next repaint, which leaves
// the old picture file as it was; a second one ends the program at once,
// for a run that has not come to a repaint yet (a long first walk). No
// picture file is being written while a run paints.
extern "C" void OnInterrupt(int) {
  if (Interrupted != 0) ::_exit(130);
  Interrupted = 1;
}

// A standard stream the caller closed (>&-) would be the first descriptor
// the picture's file gets, and the figures would land in the picture. A
// folder opened for reading holds its place: every write to it fails with
// "Bad file descriptor", as to the closed stream.
void HoldClosedStandardStreams() {
  for (int stream = 0; stream <= 2; ++stream)
    if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) ::open("/", O_RDONLY | O_DIRECTORY);
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  // The user's locale, as any program takes it; the numbers the tool reads and
  // writes keep "." as their point whatever it says.
  std::setlocale(LC_ALL, "");
  // Beyond a file size limit (ulimit -f) a write then fails with a reason,
  // which leaves the old picture as it was, rather than ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  struct sigaction interrupt {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  ::sigaction(SIGINT, &interrupt, nullptr);

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  TToolContext context;
  context.ErrIsTerminal = ::isatty(STDERR_FILENO) == 1;
  context.Interrupt = &Interrupted;
  context.VectorWriter = OwnVectorWriter();
  return RunRenderTool(arguments, std::cout, std::cerr, context);
}
