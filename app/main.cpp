// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ControlPanel.h"
#include "app/Reporter.h"
#include "base/EscapedText.h"
#include "render/Workers.h"

int main(int argc, char* argv[]) {
  // A picture beyond the file-size limit is a failed write that Save Picture
  // reports, with the old file kept, not a signal that ends the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // VANTORA_THREADS=N runs on N threads, 1 on one thread alone; all cores
  // by default. A count that is no count is a mistake to say, not to guess.
  int threads = AllCores();
  if (const char* text = std::getenv("VANTORA_THREADS"); text != nullptr) {
    if (const std::string problem = ReadThreadCount(text, threads); !problem.empty()) {
      // The value is echoed with its control characters escaped, as the
      // command-line renderer echoes its options.
      std::fputs(("vantora: VANTORA_THREADS " + EscapedText(problem) + "\n").c_str(), stderr);
      return 2;
    }
  }
  const TThreadAllowance allowance(threads);
  QApplication application(argc, argv);
  TMessageBoxReporter reporter;
  TControl_Panel Control_Panel(reporter, SaveDialogChooser(), FormulaDialog(), threads);
  Control_Panel.show();
  return QApplication::exec();
}
