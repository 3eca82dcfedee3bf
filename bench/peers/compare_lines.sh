#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The line drawing with hidden lines removed against gnuplot's hidden3d, on
# the torus part of the default run over 100 x 100 cells, both to SVG.
# Times both as whole processes with hyperfine -N (gnuplot with freesig.c
# preloaded, as compare.sh explains), then checks that both draw the same
# visible lines: each SVG rasterised by rsvg-convert, with antialiasing for
# both (the crisp edges of ours taken off, so that one rule draws both
# strokes), and the edge pixels compared by compare_lines.py.
# gnuplot projects in parallel, so the compared drawing of ours is seen
# from far off (--dist 10000), where central perspective is parallel to a
# ten-thousandth, and gnuplot's is scaled (scale=1.75) to the same size;
# the timed one is ours at the default distance.
# Run from the project's root with a release build of vantora-render.
# RUNS sets the number of timed runs (default 10).
set -euo pipefail
cd "$(dirname "$0")/../.."

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cc -O2 -shared -fPIC bench/peers/freesig.c -o "$out/freesig.so" -ldl
render=build/release/tools/vantora-render
grid=(--segm-r 100 --segm-s 100 --r2 6.2800001 --s2 6.2800001)

hyperfine -N --warmup 2 --runs "${RUNS:-10}" \
  -n "vantora-render --style lines" "$render --style lines ${grid[*]} --out $out/lines.svg" \
  -n "gnuplot hidden3d, free signals" \
  "env LD_PRELOAD=$out/freesig.so gnuplot -e \"out='$out/hidden3d.svg'; scale=1.75\" bench/peers/torus_hidden3d.gp"

"$render" --style lines "${grid[@]}" --dist 10000 --out "$out/far.svg"
sed 's/ shape-rendering="crispEdges"//' "$out/far.svg" >"$out/far_smooth.svg"
rsvg-convert -b white "$out/far_smooth.svg" -o "$out/far.png"
rsvg-convert -b white "$out/hidden3d.svg" -o "$out/hidden3d.png"
/usr/bin/python3 bench/peers/compare_lines.py "$out/far.png" "$out/hidden3d.png"
