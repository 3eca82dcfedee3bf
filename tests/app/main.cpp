// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/LocaleMain.h"

int main(int argc, char* argv[]) {
  // The tests never need a display, not even when a desktop is at hand.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (!TakeLocaleFromEnvironment()) return 1;
  return RUN_ALL_TESTS();
}
