#include <QApplication>

#include <csignal>

#include "app/ControlPanel.h"
#include "app/Reporter.h"

int main(int argc, char* argv[]) {
  // A picture beyond the file-size limit is a failed write that Save Picture
  // reports, with the old file kept, not a signal that ends the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication application(argc, argv);
  TMessageBoxReporter reporter;
  TControl_Panel Control_Panel(reporter);
  Control_Panel.show();
  return QApplication::exec();
}
