# SPDX-License-Identifier: GPL-3.0-or-later
# The torus part of the default run over a 447 x 446 grid, as the plain
# torus.gp, with every cell outlined in black as vantora-render outlines its
# cells, so that both programs draw the same primitives.
set terminal pngcairo size 500,500
set output (exists("out") ? out : "gnuplot_torus_bordered.png")
set parametric
set urange [0:6.28]
set vrange [3.14:6.28]
set isosamples 447, 446
set samples 447, 446
set view 65, 120
set view equal xyz
unset colorbox
unset key
unset border
unset tics
set pm3d depthorder border lc rgb "black" lw 0.5
set style fill solid
splot sin(u)*(4+2*cos(v)), cos(u)*(4+2*cos(v)), 2*sin(v) with pm3d
