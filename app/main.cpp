// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ControlPanel.h"
#include "app/Reporter.h"
#include "app/SceneMenu.h"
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
  // Qt has taken its own options; what is left is a scene file to open.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 2) {
    std::fputs("usage: vantora [SCENE.toml]\n", stderr);
    return 2;
  }
  TControl_Panel Control_Panel(reporter, SaveDialogChooser(), FormulaDialog(), threads);
  Control_Panel.show();
  // A scene that cannot be opened is reported, and the panel starts as
  // always.
  if (arguments.size() == 2) Control_Panel.SceneMenu().Open(QFile::encodeName(arguments[1]).toStdString());
  return QApplication::exec();
}
