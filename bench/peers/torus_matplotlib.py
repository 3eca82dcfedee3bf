# SPDX-License-Identifier: GPL-3.0-or-later
"""The torus part of the default run over a 447 x 447 grid, painted with
matplotlib's plot_surface (which sorts its facets by depth) into a
500 x 500 PNG."""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

POINTS = 447
out = sys.argv[1] if len(sys.argv) > 1 else "matplotlib_torus.png"

r, s = np.meshgrid(np.linspace(0, 6.28, POINTS), np.linspace(3.14, 6.28, POINTS))
x = np.sin(r) * (4 + 2 * np.cos(s))
y = np.cos(r) * (4 + 2 * np.cos(s))
z = 2 * np.sin(s)

figure = plt.figure(figsize=(5, 5), dpi=100)
axes = figure.add_subplot(projection="3d")
axes.plot_surface(x, y, z, rstride=1, cstride=1, color=(1.0, 0.74, 0.44), edgecolor="black",
                  linewidth=0.1)
axes.set_box_aspect((12, 12, 4))
axes.view_init(elev=25, azim=30)
axes.set_axis_off()
figure.savefig(out)
