# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the scaling table of the two methods (CSV from `scaling_table --csv`
on standard input) as a chart: run time against grid points on one thread
and on all cores, both axes logarithmic, with the slab count of Layers on a
second axis."""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt

rows = list(csv.DictReader(sys.stdin))
points = [int(row["grid_points"]) for row in rows]
sort_ms = [float(row["sort_ms"]) for row in rows]
layers_ms = [float(row["layers_ms"]) for row in rows]
sort_all_ms = [float(row["sort_all_ms"]) for row in rows]
layers_all_ms = [float(row["layers_all_ms"]) for row in rows]
slabs = [int(row["slabs"]) for row in rows]
cores = int(rows[0]["cores"])

figure, axes = plt.subplots(figsize=(7, 4.5), dpi=100)
axes.loglog(points, layers_ms, "o-", color="#d9772b", label="Layers, 1 thread")
axes.loglog(points, layers_all_ms, "o--", color="#d9772b", alpha=0.6, label=f"Layers, {cores} threads")
axes.loglog(points, sort_ms, "s-", color="#3a8fc9", label="Sort, 1 thread")
axes.loglog(points, sort_all_ms, "s--", color="#3a8fc9", alpha=0.6, label=f"Sort, {cores} threads")
axes.set_xlabel("grid points (n x n)")
axes.set_ylabel("run time, ms")
axes.grid(True, which="both", alpha=0.3)
slab_axes = axes.twinx()
slab_axes.semilogx(points, slabs, ":", color="gray", label="Layers slabs")
slab_axes.set_ylabel("slabs swept by Layers")
lines = axes.get_lines() + slab_axes.get_lines()
axes.legend(lines, [line.get_label() for line in lines], loc="upper left")
axes.set_title("Torus part of the default run, headless, 500 x 500")
figure.tight_layout()
figure.savefig(sys.argv[1] if len(sys.argv) > 1 else "scaling.png")
