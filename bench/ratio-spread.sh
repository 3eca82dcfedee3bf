#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How steady the Ratio read-out is at the panel's defaults: runs
# `vantora-render --method both` RUNS times on the default threads and RUNS
# times on one thread, in turns, takes each run's Ratio from its --stats times
# (Layers time / Sort time, unrounded), and counts the runs whose Ratio lies
# within 20% of the median one-thread Ratio. Prints each run's times and the
# counts. A run of a few milliseconds against one of a fraction of one, both
# inside one process, so whatever a run pays beside its method shows here.
#
#   bench/ratio-spread.sh [extra vantora-render options]
#
# RENDER names the program (default: the release build's, built here), RUNS
# the runs of each kind (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${RENDER:-} ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target vantora-render >/dev/null
  RENDER=build/release/tools/vantora-render
fi
runs=${RUNS:-20}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The two kinds take turns, so that a slower or busier stretch of the
# machine falls on both alike.
for _ in $(seq "$runs"); do
  "$RENDER" --method both --stats "$@" >>"$out/default.jsonl"
  "$RENDER" --method both --stats --threads 1 "$@" >>"$out/one.jsonl"
done

/usr/bin/python3 - "$out" <<'PYTHON'
import json, statistics, sys
folder = sys.argv[1]

def runs(name):
    rows = []
    for line in open(f"{folder}/{name}.jsonl"):
        stats = json.loads(line)
        layers, sort = stats["layers"]["time_ms"], stats["sort"]["time_ms"]
        rows.append((layers, sort, layers / sort, stats["ratio"]))
    return rows

one, default = runs("one"), runs("default")
median = statistics.median(ratio for _, _, ratio, _ in one)
print("| threads | run | Layers ms | Sort ms | Ratio | read-out | within 20% |")
print("|---|---:|---:|---:|---:|---:|:-:|")
for name, rows in (("default", default), ("1", one)):
    for index, (layers, sort, ratio, readOut) in enumerate(rows, 1):
        within = abs(ratio - median) <= 0.2 * median
        print(f"| {name} | {index} | {layers:.3f} | {sort:.3f} | {ratio:.2f} | {readOut} | {'yes' if within else 'NO'} |")
print()
print(f"median one-thread Ratio: {median:.2f}")
for name, rows in (("default threads", default), ("one thread", one)):
    inside = sum(abs(ratio - median) <= 0.2 * median for _, _, ratio, _ in rows)
    print(f"{name}: {inside} of {len(rows)} runs within 20%")
PYTHON
