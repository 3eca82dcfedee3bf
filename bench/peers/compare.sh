#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the headless renderer, by each of its two methods, against gnuplot
# (plain, and with cell borders like ours) and matplotlib drawing the same
# 447 x 447 torus at 500 x 500, as whole processes, with hyperfine -N.
# Prints wall and CPU time, and for every command the system calls it makes
# (strace -c): a peer's time swings between machines with what a system call
# costs there, so the share of system time says how far a figure travels.
# gnuplot runs twice: as it is, and with freesig.c preloaded, which makes
# the signal calls it makes around every evaluation free without changing
# its picture; the second is gnuplot as on the cheapest kernel, the fair
# peer to a ratio.
# Run from the project's root; installs the peers when they are missing.
# RUNS sets the number of timed runs (default 5), EXPORT a file for the
# markdown table (default: standard output).
set -euo pipefail
cd "$(dirname "$0")/../.."

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v strace >/dev/null || need+=(strace)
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
cc -O2 -shared -fPIC bench/peers/freesig.c -o "$out/freesig.so" -ldl
freeSignals="env LD_PRELOAD=$out/freesig.so"
grid=(--segm-r 446 --segm-s 446 --r2 6.2800001 --s2 6.2800001)
names=("vantora-render Sort" "vantora-render Layers" "gnuplot pm3d" "gnuplot pm3d, free signals"
       "gnuplot pm3d, cell borders" "gnuplot pm3d, cell borders, free signals" "matplotlib")
commands=(
  "build/release/tools/vantora-render --method sort ${grid[*]} --out $out/sort.png"
  "build/release/tools/vantora-render --method layers ${grid[*]} --out $out/layers.png"
  "gnuplot -e \"out='$out/gnuplot.png'\" bench/peers/torus.gp"
  "$freeSignals gnuplot -e \"out='$out/gnuplot_free.png'\" bench/peers/torus.gp"
  "gnuplot -e \"out='$out/gnuplot_bordered.png'\" bench/peers/torus_bordered.gp"
  "$freeSignals gnuplot -e \"out='$out/gnuplot_bordered_free.png'\" bench/peers/torus_bordered.gp"
  "/usr/bin/python3 bench/peers/torus_matplotlib.py $out/matplotlib.png"
)

arguments=()
for i in "${!names[@]}"; do arguments+=(-n "${names[$i]}" "${commands[$i]}"); done
hyperfine -N --warmup 1 --runs "${RUNS:-5}" --export-json "$out/times.json" "${arguments[@]}" >&2

# Free signals change no pixel of gnuplot's picture, nor any byte.
for picture in gnuplot gnuplot_bordered; do
  if ! cmp -s "$out/$picture.png" "$out/${picture}_free.png"; then
    echo "compare.sh: gnuplot paints another $picture.png under freesig" >&2
    exit 1
  fi
done

# One traced run of each command: the number of system calls it makes.
for i in "${!names[@]}"; do
  # The commands are shell words, as hyperfine reads them.
  eval "strace -f -c -o '$out/calls-$i.txt' ${commands[$i]}" >/dev/null 2>&1
done

/usr/bin/python3 - "$out" "${EXPORT:-/dev/stdout}" "${#names[@]}" <<'PYTHON'
import json, sys
folder, export, count = sys.argv[1], sys.argv[2], int(sys.argv[3])

def system_calls(index):
    # strace -c closes its table with a "total" row: % time, seconds, usecs/call, calls, ...
    for line in open(f"{folder}/calls-{index}.txt"):
        words = line.split()
        if words and words[-1] == "total":
            return int(words[3])
    return 0

results = json.load(open(f"{folder}/times.json"))["results"]
lines = ["| command | mean wall s | user s | sys s | sys share of CPU | system calls |",
         "|---|---:|---:|---:|---:|---:|"]
for index, result in enumerate(results[:count]):
    user, system = result["user"], result["system"]
    share = system / (user + system) if user + system > 0 else 0.0
    lines.append(f"| {result['command']} | {result['mean']:.3f} | {user:.3f} | {system:.3f} | "
                 f"{share:.0%} | {system_calls(index):,} |")
with open(export, "w") as table:
    table.write("\n".join(lines) + "\n")
PYTHON
