# SPDX-License-Identifier: GPL-3.0-or-later
# The torus part of the default run over a 447 x 447 grid, painted with its
# hidden parts covered (pm3d depth order) into a 500 x 500 PNG.
set terminal pngcairo size 500,500
set output (exists("out") ? out : "gnuplot_torus.png")
set parametric
set urange [0:6.28]
set vrange [3.14:6.28]
set isosamples 447, 447
set samples 447, 447
set view 65, 120
set view equal xyz
unset colorbox
unset key
unset border
unset tics
set pm3d depthorder
set style fill solid
splot sin(u)*(4+2*cos(v)), cos(u)*(4+2*cos(v)), 2*sin(v) with pm3d
