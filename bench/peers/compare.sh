#!/usr/bin/env bash
# Times the headless renderer, by each of its two methods, against gnuplot
# and matplotlib drawing the same 447 x 447 torus at 500 x 500, as whole
# processes, with hyperfine.
# Run from the project's root; installs the peers when they are missing.
set -euo pipefail
cd "$(dirname "$0")/../.."

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v gnuplot >/dev/null || need+=(gnuplot-nox)
/usr/bin/python3 -c "import matplotlib" 2>/dev/null || need+=(python3-matplotlib)
if ((${#need[@]} > 0)); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi

cmake --preset release >/dev/null
cmake --build --preset release --target vantora-render >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "${EXPORT:-/dev/stdout}" \
  -n "vantora-render Sort" \
  "build/release/tools/vantora-render --method sort --segm-r 446 --segm-s 446 --r2 6.2800001 --s2 6.2800001 --out $out/sort.png" \
  -n "vantora-render Layers" \
  "build/release/tools/vantora-render --method layers --segm-r 446 --segm-s 446 --r2 6.2800001 --s2 6.2800001 --out $out/layers.png" \
  -n gnuplot "gnuplot -e \"out='$out/gnuplot.png'\" bench/peers/torus.gp" \
  -n matplotlib "/usr/bin/python3 bench/peers/torus_matplotlib.py $out/matplotlib.png"
