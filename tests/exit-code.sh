#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Passes only when a program ends with the exit code given, not merely with
# one that is not 0: a crash (a signal, or a sanitizer's abort) fails.
#
#   exit-code.sh CODE PROGRAM [ARGUMENT...]
want=$1
shift
"$@"
code=$?
if [ "$code" -ne "$want" ]; then
  printf '%s: exit code %s, wanted %s\n' "$*" "$code" "$want"
  exit 1
fi
