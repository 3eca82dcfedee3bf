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

times=()
for _ in $(seq "$count"); do
  click 144 209  # Sort
  times+=("$(readOut 144 234)")
done
click 309 209  # Exit
wait "$app" || true
app=
echo "Sort read-outs, first to last (ms): ${times[*]}"
