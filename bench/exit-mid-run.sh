#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long the desktop program takes to end when Exit is clicked in the
# middle of a long run, as a user meets it: on a display of its own (Xvfb),
# the panel gets SEGM x SEGM segments, Layers is clicked, and Exit
# DELAY seconds later (xdotool); prints the seconds from the Exit click
# until the process is gone, and its exit code.
#
#   bench/exit-mid-run.sh BUILD_DIR [SEGM [DELAY]]
#   bench/exit-mid-run.sh build/release 700 1.5
#
# Needs Xvfb and xdotool.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [SEGM [DELAY]]}
segm=${2:-700}
delay=${3:-1.5}
program=$build/app/vantora

source "$(dirname "$0")/panel-session.sh"
startProgram "$program"

typeInto 308 147 "$segm"
typeInto 308 173 "$segm"
click 86 209      # Layers
sleep "$delay"
clicked=$(date +%s.%N)
click 309 209     # Exit
status=0
# bash reaps its ended children at once, so kill -0 fails from then on.
while kill -0 "$app" 2>/dev/null; do sleep 0.02; done
gone=$(date +%s.%N)
wait "$app" || status=$?
app=
echo "exit clicked ${delay} s into a ${segm} x ${segm} Layers run: gone after $(awk -v a="$clicked" -v b="$gone" 'BEGIN { printf "%.2f", b - a }') s, exit code $status"
