#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first Sort of a desktop session against the later ones, as a user meets
# them: starts the desktop program on a display of its own (Xvfb), clicks Sort
# COUNT times at the panel's defaults (xdotool) and copies the Sort read-out
# after each click (xclip). The first run must not pay for anything the later
# ones find ready (the workers' threads, the cell store's pages).
#
#   bench/first-sort.sh BUILD_DIR [COUNT]
#
# Needs Xvfb, xdotool and xclip.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [COUNT]}
count=${2:-6}
program=$build/app/vantora

source "$(dirname "$0")/panel-session.sh"
startProgram "$program"

# Copies the Sort read-out once the run has ended: clicks and keys wait for
# the run in progress.
readSort() {
  printf '' | xclip -selection clipboard
  click 144 234
  xdotool key --window "$panel" ctrl+a ctrl+c
  local text=
  for _ in $(seq 1200); do
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [[ -n $text ]] && break
    sleep 0.1
  done
  echo "$text"
}

times=()
for _ in $(seq "$count"); do
  click 144 209  # Sort
  times+=("$(readSort)")
done
click 309 209  # Exit
wait "$app" || true
app=
echo "Sort read-outs, first to last (ms): ${times[*]}"
