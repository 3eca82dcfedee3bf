#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/add-spdx on a copy of a small tree with every kind of source:
# after one sweep the check passes, a second sweep changes nothing, the line
# stands in each file's own comment syntax (after the "#!" line where there
# is one), files that are no sources are left alone, and scripts stay
# executable.
#
#   spdx-sweep.sh SOURCE-ROOT
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$root/tests/fixtures/spdx" "$work/tree"
failures=0
fail() {
  printf '%s\n' "$1"
  failures=$((failures + 1))
}

"$root/scripts/add-spdx" "$work/tree" >/dev/null || fail "the sweep failed"
"$root/scripts/add-spdx" --check "$work/tree" || fail "the check fails after the sweep"
cp -R "$work/tree" "$work/once"
again=$("$root/scripts/add-spdx" "$work/tree")
[ -z "$again" ] || fail "a second sweep changed: $again"
diff -r "$work/once" "$work/tree" >/dev/null || fail "a second sweep changed the files"

expectLines() {
  file=$1
  shift
  want=$(printf '%s\n' "$@")
  got=$(cat "$work/tree/$file")
  [ "$got" = "$want" ] || fail "$file reads:
$got
wanted:
$want"
}
line='SPDX-License-Identifier: GPL-3.0-or-later'
expectLines tools/Missing.h "// $line" '#pragma once'
expectLines peers/plot.gp "# $line" 'set terminal pngcairo' 'plot x'
expectLines CMakeLists.txt "# $line" "// $line" 'add_library(x)'
expectLines scripts/late.sh '#!/bin/sh' "# $line" 'echo late' "# $line"
expectLines scripts/plain "# $line" 'echo no shebang'
expectLines tools/tool '#!/usr/bin/env python3' "# $line" 'print(1)'
diff -r "$root/tests/fixtures/spdx/docs" "$work/tree/docs" >/dev/null || fail "docs/ was changed"
cmp -s "$root/tests/fixtures/spdx/notes.txt" "$work/tree/notes.txt" || fail "notes.txt was changed"
[ -x "$work/tree/tools/tool" ] || fail "tools/tool is no longer executable"
exit $((failures > 0))
