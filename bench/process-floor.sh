#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times what a run of the headless renderer costs before and after its
# picture: starting the process (--version), a run of a 2 x 2 grid that
# writes nothing, and the same run writing a PNG file, as whole processes
# with hyperfine -N. Prints wall, user and system time of each, and the
# shared libraries each run maps: the floor every run of the tool stands on.
# Run from anywhere; RENDER names the program (default: the release build's,
# built here), RUNS the number of timed runs (default 30), EXPORT a file for
# the markdown table (default: standard output).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${RENDER:-} ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target vantora-render >/dev/null
  RENDER=build/release/tools/vantora-render
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
grid=(--segm-r 2 --segm-s 2)
names=("vantora-render --version" "2 x 2 Sort, no file" "2 x 2 Sort, --out x.png")
commands=(
  "$RENDER --version"
  "$RENDER --method sort ${grid[*]}"
  "$RENDER --method sort ${grid[*]} --out $out/x.png"
)

arguments=()
for i in "${!names[@]}"; do arguments+=(-n "${names[$i]}" "${commands[$i]}"); done
hyperfine -N --warmup 3 --runs "${RUNS:-30}" --export-json "$out/times.json" "${arguments[@]}" >&2

# The shared libraries each command maps, as the dynamic loader reports
# them (one "file=" line a library it opens).
for i in "${!names[@]}"; do
  eval "LD_DEBUG=files ${commands[$i]}" 2>"$out/libraries-$i.txt" >/dev/null
done

/usr/bin/python3 - "$out" "${EXPORT:-}" "${#names[@]}" <<'PYTHON'
import json, re, sys
folder, export, count = sys.argv[1], sys.argv[2], int(sys.argv[3])

def libraries(index):
    names = set()
    for line in open(f"{folder}/libraries-{index}.txt", errors="replace"):
        match = re.search(r"file=(\S+) \[0\];\s+needed by", line) or re.search(r"file=(\S+) \[0\];\s+dynamically loaded", line)
        if match:
            names.add(match.group(1))
    return len(names)

results = json.load(open(f"{folder}/times.json"))["results"]
lines = ["| command | mean wall ms | ± ms | user ms | sys ms | shared libraries |",
         "|---|---:|---:|---:|---:|---:|"]
for index, result in enumerate(results[:count]):
    lines.append(f"| {result['command']} | {result['mean'] * 1000:.1f} | {result['stddev'] * 1000:.1f} | "
                 f"{result['user'] * 1000:.1f} | {result['system'] * 1000:.1f} | {libraries(index)} |")
table = "\n".join(lines) + "\n"
if export:
    with open(export, "w") as file:
        file.write(table)
else:
    sys.stdout.write(table)
PYTHON
