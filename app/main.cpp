#include <QApplication>

#include "app/ControlPanel.h"
#include "app/Reporter.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TMessageBoxReporter reporter;
  TControl_Panel Control_Panel(reporter);
  Control_Panel.show();
  return QApplication::exec();
}
