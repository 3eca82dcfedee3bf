#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The control panel's read-outs as a user meets them, against the same runs
# headless. Starts the desktop program on a display of its own (Xvfb), types
# the segment counts (and upper limits) into the panel, clicks Layers, Sort
# and Ratio as a user would (xdotool), and copies each read-out out of its
# field through the clipboard (xclip); then prints what
# `vantora-render --method both --stats` reports for the same inputs.
#
#   bench/panel-readouts.sh BUILD_DIR SEGM_R SEGM_S [R2 S2]
#   bench/panel-readouts.sh build/release 400 400
#   bench/panel-readouts.sh build/release 446 446 6.2800001 6.2800001
#
# Needs Xvfb, xdotool and xclip. A run's clicks wait for its end, so the
# copy of a read-out typed during a run is made once the run has ended.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR SEGM_R SEGM_S [R2 S2]}
segmR=${2:?}
segmS=${3:?}
r2=${4:-6.28}
s2=${5:-6.28}
program=$build/app/vantora
renderer=$build/tools/vantora-render

source "$(dirname "$0")/panel-session.sh"
startProgram "$program"

typeInto 308 147 "$segmR"
typeInto 308 173 "$segmS"
typeInto 254 147 "$r2"
typeInto 254 173 "$s2"

click 86 209      # Layers
layers=$(readOut 88 234)
click 144 209     # Sort
sort=$(readOut 144 234)
click 252 208     # Ratio
ratio=$(readOut 252 234)
click 309 209     # Exit
wait "$app" || true
app=

echo "panel: Layers $layers ms, Sort $sort ms, Ratio $ratio"
echo -n "headless: "
"$renderer" --method both --stats --segm-r "$segmR" --segm-s "$segmS" --r2 "$r2" --s2 "$s2"
