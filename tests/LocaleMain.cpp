// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/LocaleMain.h"

// Runs every test under the environment's locale, exiting with 1 before any test if the expected
// locale failed to load.
int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!TakeLocaleFromEnvironment()) return 1;
  return RUN_ALL_TESTS();
}
