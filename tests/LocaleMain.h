// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Takes the locale from the environment, as a desktop program does at
// start-up. When VANTORA_TEST_DECIMAL_POINT names the decimal point that
// locale must have, a locale that did not load is a failure: the tests would
// otherwise pass in the C locale and prove nothing.
inline bool TakeLocaleFromEnvironment() {
  const char* loaded = std::setlocale(LC_ALL, "");
  const char* expected = std::getenv("VANTORA_TEST_DECIMAL_POINT");
  if (expected == nullptr) return true;
  const char* actual = std::localeconv()->decimal_point;
  if (loaded != nullptr && std::strcmp(actual, expected) == 0) return true;
  std::fprintf(stderr, "the test locale did not load: decimal point \"%s\" instead of \"%s\"\n", actual,
               expected);
  return false;
}
