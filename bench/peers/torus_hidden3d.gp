# SPDX-License-Identifier: GPL-3.0-or-later
# The torus part of the default run over a 101 x 101 grid (100 x 100 cells)
# as a line drawing with the hidden lines removed, as
# vantora-render --style lines draws it, to SVG: the mesh's lines, each cut
# where the surface hides it. The view is torus_bordered.gp's.
set terminal svg size 500,500
set output (exists("out") ? out : "gnuplot_torus_hidden3d.svg")
set parametric
set urange [0:6.28]
set vrange [3.14:6.28]
set isosamples 101, 101
set samples 101, 101
set view 65, 120, (exists("scale") ? scale : 1)
set view equal xyz
unset colorbox
unset key
unset border
unset tics
set hidden3d
splot sin(u)*(4+2*cos(v)), cos(u)*(4+2*cos(v)), 2*sin(v) with lines lc rgb "black" lw 1
