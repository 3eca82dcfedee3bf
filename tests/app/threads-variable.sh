#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop program refuses to start on a VANTORA_THREADS that is no
# count: exit code 2 and one line on standard error, the value echoed with
# its control characters escaped, before any window is made.
#
#   threads-variable.sh path/to/vantora
program=$1
failures=0
expect() {
  value=$1
  shown=$2
  err=$(VANTORA_THREADS="$value" QT_QPA_PLATFORM=offscreen "$program" 2>&1 >/dev/null)
  code=$?
  want="vantora: VANTORA_THREADS must be a whole number from 1 to 256, not $shown"
  if [ "$code" -ne 2 ] || [ "$err" != "$want" ]; then
    printf 'VANTORA_THREADS=%s: exit code %s, standard error:\n%s\nwanted exit code 2 and:\n%s\n' \
      "$shown" "$code" "$err" "$want"
    failures=$((failures + 1))
  fi
}
expect 0 0
expect all all
expect 257 257
expect "$(printf '2\033[2J')" '2\e[2J'
expect "$(printf 'x\033]0;title\007')" 'x\e]0;title\x07'
exit $((failures > 0))
